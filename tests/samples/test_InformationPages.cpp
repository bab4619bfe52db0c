// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "samples/ButtonsFrame.h"
#include "samples/CommonControlsFrame.h"
#include "samples/DisplayFrame.h"
#include "samples/LauncherFrame.h"
#include "samples/ListBoxesFrame.h"
#include "samples/ShellFrame.h"
#include "widgets/controls/TRzURLLabel.h"
#include "widgets/core/TApplication.h"
#include "widgets/core/THeaderPanel.h"
#include "widgets/platform/LinkOpener.h"

#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace velorin;
using widgets::TApplication;

using PageMaker = std::function<std::unique_ptr<widgets::TFrame>()>;
// This lets a page factory travel through a QTest data column.
Q_DECLARE_METATYPE(PageMaker)

class FakeOpener : public widgets::LinkOpener
{
public:
    // Records each target and reports success, so link activation can be checked without opening
    // anything.
    bool open(const QString& target) override
    {
        opened << target;
        return true;
    }
    QStringList opened;
};

class TestInformationPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a factory for one sample page, the text its header must show and the design
    // size the page reports.
    void headerStaysOnTop_data()
    {
        QTest::addColumn<PageMaker>("make");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("designSize");
        QTest::newRow("list boxes") << PageMaker([] { return std::make_unique<samples::TFmeListBoxes>(); })
                                    << "List Box Controls" << QSize(612, 458);
        QTest::newRow("buttons") << PageMaker([] { return std::make_unique<samples::TFmeButtons>(); })
                                 << "Kar / Zarar" << QSize(561, 417);
        QTest::newRow("shell") << PageMaker([] { return std::make_unique<samples::TFmeShell>(); })
                               << QStringLiteral("Çek / Senet") << QSize(751, 646);
        QTest::newRow("launcher") << PageMaker([] { return std::make_unique<samples::TFmeLauncher>(); })
                                  << QStringLiteral("Veri Dışarı") << QSize(806, 602);
        QTest::newRow("display") << PageMaker([] { return std::make_unique<samples::TFmeDisplay>(); })
                                 << "Display" << QSize(488, 572);
    }
    void headerStaysOnTop()
    {
        QFETCH(PageMaker, make);
        QFETCH(QString, caption);
        QFETCH(QSize, designSize);
        // The page is built anew for each row, and the unique_ptr frees it when the row ends.
        std::unique_ptr<widgets::TFrame> page = make();
        QCOMPARE(page->designSize(), designSize);
        auto* header = page->findChild<widgets::THeaderPanel*>(QStringLiteral("pnlHeader"));
        QVERIFY(header);
        QCOMPARE(header->text(), caption);
        page->Init();
        // At both sizes the header must span the full width at 35 pixels high; 524×562 is the size
        // the other page tests use.
        for (const QSize& s : {QSize(524, 562), QSize(900, 700)}) {
            page->resize(s);
            page->show();
            // The layout may settle only after show, so the geometry is polled.
            QTRY_COMPARE(header->geometry(), QRect(0, 0, s.width(), 35));
        }
        // Only pages that have RzPanel1 check it; the loop leaves the page at 900×700, so the
        // panel fills the area below the header: 0, 35, 900, 665.
        if (auto* panel = page->findChild<QFrame*>(QStringLiteral("RzPanel1")))
            QCOMPARE(panel->geometry(), QRect(0, 35, 900, 700 - 35));
    }

    void shellTabsAreSelectable()
    {
        samples::TFmeShell page;
        page.resize(524, 562);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* tabs = page.findChild<QTabWidget*>(QStringLiteral("RzPageControl1"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(!tabs->tabIcon(0).isNull());
        // The order 1, 2, 0 visits each sheet and ends back on the first; the sheets are named
        // TabSheet1 to TabSheet3, index plus one, and have no children.
        for (int i : {1, 2, 0}) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
            QCOMPARE(tabs->currentIndex(), i);
            QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
            QVERIFY(tabs->currentWidget()->children().isEmpty());
        }
        // The menu button lists the sheets and selects them too.
        auto* menuButton = page.findChild<QToolButton*>(QStringLiteral("btnTabMenu"));
        QVERIFY(menuButton && menuButton->menu());
        QCOMPARE(menuButton->menu()->actions().size(), 3);
        // The third menu action selects the third sheet.
        menuButton->menu()->actions().at(2)->trigger();
        QCOMPARE(tabs->currentIndex(), 2);
        auto* status = page.findChild<QStatusBar*>(QStringLiteral("RzStatusBar1"));
        QVERIFY(status);
        // The status bar starts with no message and is 19 pixels high.
        QCOMPARE(status->currentMessage(), QString());
        QCOMPARE(status->height(), 19);
    }

    void aboutLinksOpenAndStayVisited()
    {
        auto opener = std::make_shared<FakeOpener>();
        // Installs the fake as the LinkOpener service; the last line resets it to nullptr so later
        // tests do not use this instance.
        TApplication::instance()->setService<widgets::LinkOpener>(opener);
        samples::TFmeCommonControls page;
        page.Init();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Morvantek   "));
        QVERIFY(!page.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
        QVERIFY(!page.findChild<QLabel*>(QStringLiteral("Image2"))->pixmap().isNull());

        auto* web = page.findChild<widgets::TRzURLLabel*>(QStringLiteral("RzURLLabel1"));
        auto* mail = page.findChild<widgets::TRzURLLabel*>(QStringLiteral("RzURLLabel2"));
        QVERIFY(web && mail);
        QCOMPARE(web->text(), QStringLiteral("www.morvantek.com"));
        QCOMPARE(web->pos(), QPoint(346, 522));
        QCOMPARE(mail->pos(), QPoint(9, 477));
        QVERIFY(web->font().underline() && mail->font().underline() && mail->font().bold());
        QCOMPARE(web->cursor().shape(), Qt::PointingHandCursor);

        QTest::mouseClick(web, Qt::LeftButton);
        QCOMPARE(opener->opened, QStringList(QStringLiteral("http://www.morvantek.com")));
        // After opening, the web label is drawn in purple (128, 0, 128), while the mail label
        // keeps its highlight colour because it has not been used yet.
        QCOMPARE(web->palette().color(QPalette::WindowText), QColor(128, 0, 128));
        QCOMPARE(mail->palette().color(QPalette::WindowText), mail->highlightColor());
        mail->setFocus();
        // With focus, Return opens the mail label just as a click does, as a mailto: target.
        QTest::keyClick(mail, Qt::Key_Return);
        QCOMPARE(opener->opened.last(), QStringLiteral("mailto:destek@morvantek.com"));

        // The page stays; on a later visit both are still drawn as visited.
        page.hide();
        // Hiding and showing the same page keeps the visited state of both labels.
        page.show();
        QCOMPARE(web->palette().color(QPalette::WindowText), QColor(128, 0, 128));
        QCOMPARE(mail->palette().color(QPalette::WindowText), QColor(128, 0, 128));
        TApplication::instance()->setService<widgets::LinkOpener>(nullptr);
    }
};

VELORIN_TEST_MAIN(TestInformationPages)

#include "test_InformationPages.moc"
