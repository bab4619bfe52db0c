// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "widgets/controls/TRzURLLabel.h"
#include "widgets/core/TApplication.h"
#include "widgets/platform/LinkOpener.h"

#include <QSignalSpy>
#include <QTest>

using velorin::widgets::LinkOpener;
using velorin::widgets::TApplication;
using velorin::widgets::TRzURLLabel;

// Records each target it is asked to open instead of opening it, and returns accept so tests can
// make the open fail.
class FakeOpener : public LinkOpener
{
public:
    bool open(const QString& target) override
    {
        opened << target;
        return accept;
    }
    QStringList opened;
    bool accept = true;
};

class TestTRzURLLabel : public QObject
{
    Q_OBJECT
    std::shared_ptr<FakeOpener> m_opener;

private Q_SLOTS:
    // Qt Test calls init before every test function, so each test gets a fresh opener with an
    // empty list and accept set to true.
    void init()
    {
        m_opener = std::make_shared<FakeOpener>();
        // The labels under test reach the opener through this application service.
        TApplication::instance()->setService<LinkOpener>(m_opener);
    }

    void urlFor_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("url");
        QTest::newRow("www gets http") << "www.morvantek.com"
                                       << "http://www.morvantek.com";
        // The prefix is recognised in any case; the host comes out in lower case and the path
        // keeps its case.
        QTest::newRow("WWW in capitals") << "WWW.Morvantek.com/a"
                                         << "http://www.morvantek.com/a";
        // Blanks in the path are percent-encoded.
        QTest::newRow("blank encoded") << "www.morvantek.com/x ray.jpg"
                                       << "http://www.morvantek.com/x%20ray.jpg";
        // The quote becomes %22 and the blank %20, while the semicolon stays as it is.
        QTest::newRow("quote and semicolon encoded") << "www.x.com/a\";rm -rf"
                                                     << "http://www.x.com/a%22;rm%20-rf";
        // A target that already has a scheme is kept unchanged.
        QTest::newRow("web link kept") << "https://morvantek.com/?q=a"
                                       << "https://morvantek.com/?q=a";
        QTest::newRow("mailto kept") << "mailto:destek@morvantek.com"
                                     << "mailto:destek@morvantek.com";
        QTest::newRow("no scheme") << "morvantek.com"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        // A target of blanks only is treated like an empty one.
        QTest::newRow("blanks only") << "   "
                                     << "";
    }
    void urlFor()
    {
        QFETCH(QString, target);
        QFETCH(QString, url);
        // FullyEncoded shows exactly which characters were percent-encoded.
        QCOMPARE(LinkOpener::urlFor(target).toString(QUrl::FullyEncoded), url);
    }

    void clickOpensLinkAndTurnsVisited()
    {
        TRzURLLabel label(QStringLiteral("www.morvantek.com"));
        label.setURL(QStringLiteral("http://www.morvantek.com"));
        label.show();
        // Before any visit the label shows a pointing hand and its highlight colour.
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(label.palette().color(QPalette::WindowText), label.highlightColor());
        QVERIFY(!label.isVisited());
        QSignalSpy spy(&label, &TRzURLLabel::linkOpened);

        QTest::mouseClick(&label, Qt::LeftButton);
        // When a URL is set, it is opened rather than the caption.
        QCOMPARE(m_opener->opened, QStringList(QStringLiteral("http://www.morvantek.com")));
        QVERIFY(label.isVisited());
        // A successful open turns the text to the visited colour (128, 0, 128).
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(128, 0, 128));
        QCOMPARE(spy.count(), 1);
    }

    void withoutLinkOpensCaption()
    {
        TRzURLLabel label(QStringLiteral("www.morvantek.com"));
        label.show();
        QTest::mouseClick(&label, Qt::LeftButton);
        // With no URL set, the caption itself is handed to the opener.
        QCOMPARE(m_opener->opened, QStringList(QStringLiteral("www.morvantek.com")));
    }

    void refusedOpenStaysUnvisited()
    {
        // The opener is still asked once but reports failure, so the label must stay unvisited and
        // keep its highlight colour.
        m_opener->accept = false;
        TRzURLLabel label(QStringLiteral("x"));
        label.setURL(QStringLiteral("mailto:destek@morvantek.com"));
        label.show();
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(m_opener->opened.size(), 1);
        QVERIFY(!label.isVisited());
        QCOMPARE(label.palette().color(QPalette::WindowText), label.highlightColor());
    }

    void keyboardOpens_data()
    {
        QTest::addColumn<int>("key");
        // Return, Enter and Space each open the link.
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }
    void keyboardOpens()
    {
        QFETCH(int, key);
        TRzURLLabel label(QStringLiteral("www.morvantek.com"));
        // StrongFocus lets the label take keyboard focus, so the key opens the link like a click.
        QCOMPARE(label.focusPolicy(), Qt::StrongFocus);
        label.show();
        QTest::keyClick(&label, Qt::Key(key));
        QCOMPARE(m_opener->opened.size(), 1);
        QVERIFY(label.isVisited());
    }

    void pressOutsideThenReleaseOutsideDoesNotOpen()
    {
        TRzURLLabel label(QStringLiteral("www.morvantek.com"));
        label.resize(120, 20);
        label.show();
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
        // The release at x 500 is outside the 120-wide label, so the click is not completed and
        // nothing opens.
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(500, 5));
        QVERIFY(m_opener->opened.isEmpty());
    }
};

VELORIN_TEST_MAIN(TestTRzURLLabel)

#include "test_TRzURLLabel.moc"
