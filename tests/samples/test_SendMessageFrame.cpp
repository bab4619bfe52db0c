// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ExpectedErrors.h"
#include "TestMain.h"
#include "runtime/EMapiError.h"
#include "samples/SendMessageFrame.h"
#include "widgets/controls/TRzEditListBox.h"
#include "widgets/core/TApplication.h"
#include "widgets/platform/MailService.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace velorin;
using velorin::testing::ExpectedErrors;
using widgets::MailMessage;
using widgets::TApplication;

// Records every message before it may throw, so a failed send also counts in sent.
class FakeMail : public widgets::MailService
{
public:
    void send(const MailMessage& m) override
    {
        sent.append(m);
        // An empty failWith means the send succeeds.
        if (!failWith.isEmpty())
            throw EMapiError(failWith);
    }
    QList<MailMessage> sent;
    QString failWith;
};

class TestSendMessageFrame : public QObject
{
    Q_OBJECT
    std::shared_ptr<FakeMail> m_mail;
    // Holds the attachment files written by file(); it is removed with the test object.
    QTemporaryDir m_dir;
    std::unique_ptr<samples::TFmeSendMessages> m_page;

    // Looks a widget up by object name; a missing one aborts the whole run with qFatal instead of
    // returning a null pointer.
    template <class T> T* child(const char* name) const
    {
        T* w = m_page->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("missing %s", name);
        return w;
    }
    // Writes a one-byte file so that the attach step sees an existing file; the path is returned
    // even if the write failed.
    QString file(const char* name) const
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
        return path;
    }
    // Fills two To lines, one CC, a subject and two message lines, and attaches two files. The
    // subject is typed key by key so that it goes through normal editing.
    void fill()
    {
        child<QPlainTextEdit>("EdtTO")->setPlainText(QStringLiteral("ana@example.com\nbob@example.com"));
        child<QPlainTextEdit>("EdtCC")->setPlainText(QStringLiteral("cc@example.com"));
        QTest::keyClicks(child<QLineEdit>("EdtSubject"), QStringLiteral("Hello"));
        child<QPlainTextEdit>("EdtMessage")->setPlainText(QStringLiteral("Line 1\nLine 2"));
        attach(file("a.txt"));
        attach(file("b.pdf"));
    }
    void attach(const QString& path)
    {
        // The chooser replaces the dialog and returns the path; an empty path acts as a cancelled
        // dialog.
        m_page->openDialog()->setChooser([path](const widgets::TRzOpenDialog&) { return path; });
        QTest::mouseClick(child<QToolButton>("BtnAttach"), Qt::LeftButton);
    }
    QStringList attachments() const { return child<widgets::TRzEditListBox>("LstFiles")->lines(); }

private Q_SLOTS:
    // Runs before each test: a fresh FakeMail is registered and a new page is built, so sent
    // starts empty and every field starts blank.
    void init()
    {
        m_mail = std::make_shared<FakeMail>();
        TApplication::instance()->setService<widgets::MailService>(m_mail);
        m_page = std::make_unique<samples::TFmeSendMessages>();
        m_page->Init();
        m_page->resize(524, 562);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    // Frees the page after each test; the mail service stays registered until the next init
    // replaces it.
    void cleanup() { m_page.reset(); }

    void layoutAsDesigned()
    {
        QCOMPARE(child<QWidget>("RzPanel1")->geometry(), QRect(0, 0, 524, 35));
        QCOMPARE(child<QWidget>("RzToolbar1")->geometry(), QRect(0, 35, 524, 33));
        QCOMPARE(child<QWidget>("PnlHeader")->geometry(), QRect(0, 68, 524, 86));
        // The attachment group sits at the bottom at 80 pixels high, so its top is 562 - 80 = 482;
        // the message panel fills 154 to 482, which is 328 pixels.
        QCOMPARE(child<QWidget>("GrpAttach")->geometry(), QRect(0, 562 - 80, 524, 80));
        QCOMPARE(child<QWidget>("PnlMessage")->geometry(), QRect(0, 154, 524, 562 - 80 - 154));
        QCOMPARE(child<QToolButton>("BtnSend")->text(), QStringLiteral("Send"));
        QCOMPARE(child<QToolButton>("BtnAttach")->geometry().left(), 63);
        QCOMPARE(child<QWidget>("EdtTO")->geometry(), QRect(60, 12, 213, 37));
        QCOMPARE(child<QWidget>("EdtCC")->geometry(), QRect(320, 12, 213, 37));
        QCOMPARE(child<QWidget>("EdtSubject")->geometry(), QRect(60, 56, 473, 21));
    }

    void sendHandsOverEveryPartAndClearsInOrder()
    {
        fill();
        QStringList cleared;
        // Using watch as the context means each connection ends when watch leaves scope, so no
        // lambda that writes to the local cleared outlives this test.
        QObject watch; // ends the recording connections with this test
        connect(child<QPlainTextEdit>("EdtTO"), &QPlainTextEdit::textChanged, &watch,
                [&] { cleared << "EdtTO"; });
        connect(child<QPlainTextEdit>("EdtCC"), &QPlainTextEdit::textChanged, &watch,
                [&] { cleared << "EdtCC"; });
        connect(child<QLineEdit>("EdtSubject"), &QLineEdit::textChanged, &watch,
                [&] { cleared << "EdtSubject"; });
        connect(child<QPlainTextEdit>("EdtMessage"), &QPlainTextEdit::textChanged, &watch,
                [&] { cleared << "EdtMessage"; });
        // The list is cleared through a model reset, not a text signal, so that is what gets
        // recorded.
        connect(child<widgets::TRzEditListBox>("LstFiles")->model(), &QAbstractItemModel::modelReset, &watch,
                [&] { cleared << "LstFiles"; });

        QTest::mouseClick(child<QToolButton>("BtnSend"), Qt::LeftButton);
        QCOMPARE(m_mail->sent.size(), 1);
        const MailMessage& m = m_mail->sent.first();
        // The To box is split by line, one recipient per line.
        QCOMPARE(m.toRecipients, (QStringList{"ana@example.com", "bob@example.com"}));
        QCOMPARE(m.ccRecipients, QStringList{"cc@example.com"});
        QVERIFY(m.bccRecipients.isEmpty());
        QCOMPARE(m.subject, QStringLiteral("Hello"));
        QCOMPARE(m.text, QStringLiteral("Line 1\nLine 2"));
        QCOMPARE(m.attachments, (QStringList{m_dir.filePath("a.txt"), m_dir.filePath("b.pdf")}));
        // The fields must be cleared in this order, with the list last and only after the mail has
        // gone.
        QCOMPARE(cleared, (QStringList{"EdtTO", "EdtCC", "EdtSubject", "EdtMessage", "LstFiles"}));
        QVERIFY(child<QPlainTextEdit>("EdtTO")->toPlainText().isEmpty());
        QVERIFY(attachments().isEmpty());
    }

    void emptyMessageIsHandedOverUnchanged()
    {
        // With nothing filled in, the send is not blocked: an empty message still reaches the
        // service.
        QTest::mouseClick(child<QToolButton>("BtnSend"), Qt::LeftButton);
        QCOMPARE(m_mail->sent.size(), 1);
        QVERIFY(m_mail->sent.first().toRecipients.isEmpty());
        QVERIFY(m_mail->sent.first().text.isEmpty());
    }

    void failedSendKeepsEverything()
    {
        fill();
        m_mail->failWith = QStringLiteral("User Abort");
        // The thrown EMapiError must be reported once with its text, and the form must keep every
        // field.
        ExpectedErrors errors;
        QTest::mouseClick(child<QToolButton>("BtnSend"), Qt::LeftButton);
        QCOMPARE(errors.take(), QStringList(QStringLiteral("User Abort")));
        QCOMPARE(child<QPlainTextEdit>("EdtTO")->toPlainText(),
                 QStringLiteral("ana@example.com\nbob@example.com"));
        QCOMPARE(child<QPlainTextEdit>("EdtCC")->toPlainText(), QStringLiteral("cc@example.com"));
        QCOMPARE(child<QLineEdit>("EdtSubject")->text(), QStringLiteral("Hello"));
        QCOMPARE(child<QPlainTextEdit>("EdtMessage")->toPlainText(), QStringLiteral("Line 1\nLine 2"));
        QCOMPARE(attachments().size(), 2);

        // Corrected and sent again, it goes through.
        m_mail->failWith.clear();
        QTest::mouseClick(child<QToolButton>("BtnSend"), Qt::LeftButton);
        QCOMPARE(m_mail->sent.size(), 2);
        QVERIFY(attachments().isEmpty());
    }

    void attachAddsDeletesAndEdits()
    {
        const QString a = file("a.txt");
        // The same file attached twice is listed twice.
        attach(a);
        attach(a);
        QCOMPARE(attachments(), (QStringList{a, a}));
        // A cancelled choice and a path that does not exist both add nothing, so the count stays
        // at 2.
        attach(QString()); // cancelled
        attach(m_dir.filePath("missing.txt"));
        QCOMPARE(attachments().size(), 2);
        const QString b = file("b.txt");
        attach(b);

        auto* list = child<widgets::TRzEditListBox>("LstFiles");
        list->setFocus();
        list->setCurrentRow(1);
        // Delete removes the selected row 1, the second a, which leaves a and then b.
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(attachments(), (QStringList{a, b}));

        list->setCurrentRow(1);
        // F2 opens an inline editor under the viewport; Return commits it, and because the list
        // may update later, the check polls.
        QTest::keyClick(list, Qt::Key_F2);
        auto* editor = list->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("/tmp/edited.txt"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(attachments(), (QStringList{a, "/tmp/edited.txt"}));
    }
};

VELORIN_TEST_MAIN(TestSendMessageFrame)

#include "test_SendMessageFrame.moc"
