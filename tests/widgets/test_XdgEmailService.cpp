// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorOf.h"
#include "TestMain.h"
#include "runtime/EMapiError.h"
#include "widgets/controls/TRzSendMessage.h"
#include "widgets/core/TApplication.h"
#include "widgets/platform/MailService.h"
#include "widgets/platform/XdgEmailService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using velorin::EMapiError;
using velorin::tests::errorOf;
using velorin::widgets::MailMessage;
using velorin::widgets::MailService;
using velorin::widgets::TApplication;
using velorin::widgets::TRzSendMessage;
using velorin::widgets::XdgEmailService;

// Runs a stand-in xdg-email, first on PATH, that writes its arguments (each ended by a
// NUL) to a file and exits with the code it is told.
class TestXdgEmailService : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // PATH as it was before the test, put back by cleanupTestCase.
    QByteArray m_path;
    QString m_out;

    void setExit(int code) { qputenv("XDG_STANDIN_EXIT", QByteArray::number(code)); }
    QStringList recordedArguments() const
    {
        QFile f(m_out);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not run>")};
        QStringList args;
        // Each argument ends with a NUL, so splitting leaves an empty piece after the last one.
        for (const QByteArray& a : f.readAll().split('\0'))
            args << QString::fromUtf8(a);
        args.removeLast(); // after the last NUL
        return args;
    }
    // Tests compare the result with an empty string where the send is expected to succeed.
    QString sendError(XdgEmailService& service, const MailMessage& m)
    {
        return errorOf<EMapiError>([&] { service.send(m); });
    }

private Q_SLOTS:
    // Qt Test runs this once before all test functions.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).mkdir(QStringLiteral("bin"));
        QDir(m_dir.path()).mkdir(QStringLiteral("empty"));
        const QString script = m_dir.filePath(QStringLiteral("bin/xdg-email"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script empties the output file, then appends each argument followed by a NUL, so
        // blanks, newlines and quotes keep their boundaries; if XDG_STANDIN_HOLD is set, it waits
        // until that file exists and then creates a ".gone" file next to it; it exits with
        // XDG_STANDIN_EXIT, or 0 when that is unset.
        f.write("#!/bin/sh\n"
                ": > \"$XDG_STANDIN_OUT\"\n"
                "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$XDG_STANDIN_OUT\"; done\n"
                "if [ -n \"$XDG_STANDIN_HOLD\" ]; then\n"
                "  while [ ! -e \"$XDG_STANDIN_HOLD\" ]; do sleep 0.05; done\n"
                "  : > \"$XDG_STANDIN_HOLD.gone\"\n"
                "fi\n"
                "exit \"${XDG_STANDIN_EXIT:-0}\"\n");
        f.close();
        // Without the owner execute bit the script could not run from PATH.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_out = m_dir.filePath(QStringLiteral("args"));
        // Set in this process's environment so the child process inherits it.
        qputenv("XDG_STANDIN_OUT", QFile::encodeName(m_out));
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("bin"))) + ':' + m_path);
    }
    // Qt Test runs this before each test: removing the output file makes the checks for its
    // existence reflect only this test, and exit code and hold go back to their defaults.
    void init()
    {
        QFile::remove(m_out);
        setExit(0);
        qunsetenv("XDG_STANDIN_HOLD");
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }

    void everyPartIsAnArgumentOfItsOwn()
    {
        MailMessage m;
        // The second recipient holds shell characters; passed as a single argument, it reaches the
        // script unchanged.
        m.toRecipients = QStringList{"ana@example.com", "bob; rm -rf ~ <b@example.com>"};
        // A recipient that starts with "-" still arrives as the value after "--cc".
        m.ccRecipients = QStringList{"cc@example.com", "-x@example.com"};
        m.subject = QStringLiteral("Año nuevo $(whoami) \"q\"");
        m.text = QStringLiteral("Line one\nLine 'two' & `three`");
        m.attachments =
            QStringList{m_dir.filePath(QStringLiteral("a b.txt")), m_dir.filePath(QStringLiteral("c.pdf"))};
        XdgEmailService service;
        QCOMPARE(sendError(service, m), QString());
        const QStringList expected{"--utf8",
                                   "--to",
                                   "ana@example.com",
                                   "--to",
                                   "bob; rm -rf ~ <b@example.com>",
                                   "--cc",
                                   "cc@example.com",
                                   "--cc",
                                   "-x@example.com",
                                   "--subject",
                                   QStringLiteral("Año nuevo $(whoami) \"q\""),
                                   "--body",
                                   "Line one\nLine 'two' & `three`",
                                   "--attach",
                                   m_dir.filePath(QStringLiteral("a b.txt")),
                                   "--attach",
                                   m_dir.filePath(QStringLiteral("c.pdf"))};
        // What the script received matches the arguments that were built, item by item.
        QCOMPARE(recordedArguments(), expected);
        // The static builder produces the same list that was actually run.
        QCOMPARE(XdgEmailService::arguments(m), expected);
    }

    // xdg-email refuses empty values, so an empty message goes without them; with no
    // recipients the mail client opens an empty compose window.
    void emptyPartsAreLeftOut()
    {
        XdgEmailService service;
        // An empty message passes only "--utf8" and succeeds.
        QCOMPARE(sendError(service, MailMessage()), QString());
        QCOMPARE(recordedArguments(), QStringList{"--utf8"});
    }

    void exitCodesBecomeMailErrors_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("0 handed over") << 0 << QString();
        QTest::newRow("1 bad argument") << 1 << "MAPI: Invalid Message. ErrorCode = 17";
        QTest::newRow("2 attachment missing") << 2 << "MAPI: Attachment Not Found. ErrorCode = 11";
        // Exit code 3 gives "User Abort" with no MAPI prefix or code.
        QTest::newRow("3 no mail client") << 3 << "User Abort";
        QTest::newRow("4 hand-off failed") << 4 << "MAPI: Failure. ErrorCode = 2";
        QTest::newRow("5 file not readable") << 5 << "MAPI: Attachment Open Failure. ErrorCode = 12";
        // An exit code not listed falls back to the same failure as 4.
        QTest::newRow("7 anything else") << 7 << "MAPI: Failure. ErrorCode = 2";
    }
    void exitCodesBecomeMailErrors()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        setExit(exitCode);
        MailMessage m;
        m.toRecipients = QStringList{"ana@example.com"};
        XdgEmailService service;
        QCOMPARE(sendError(service, m), message);
        // The arguments are recorded for every exit code, so the script ran in each case.
        QCOMPARE(recordedArguments(), (QStringList{"--utf8", "--to", "ana@example.com"}));
    }

    void noXdgEmailIsUserAbort()
    {
        // PATH now names only the directory without xdg-email.
        qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("empty"))));
        XdgEmailService service;
        const QString error = sendError(service, MailMessage());
        // PATH is restored before the checks, because a failing QCOMPARE returns from the function
        // and would otherwise leave it changed.
        qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("bin"))) + ':' + m_path);
        QCOMPARE(error, QStringLiteral("User Abort"));
        // No output file: nothing was run.
        QVERIFY(!QFile::exists(m_out));
    }

    // xdg-email would print its help and report success for these wherever they stand.
    void valuesXdgEmailTakesAsCommandsAreRefused_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("message");
        // A recipient "--help" is refused as an unknown recipient (14); a subject "--version" is
        // refused as an invalid message (17).
        QTest::newRow("recipient") << "--help"
                                   << ""
                                   << "MAPI: Unknown Recipient. ErrorCode = 14";
        QTest::newRow("subject") << "a@example.com"
                                 << "--version"
                                 << "MAPI: Invalid Message. ErrorCode = 17";
    }
    void valuesXdgEmailTakesAsCommandsAreRefused()
    {
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QString, message);
        MailMessage m;
        m.toRecipients = QStringList{to};
        m.subject = subject;
        XdgEmailService service;
        QCOMPARE(sendError(service, m), message);
        // Refused before any process starts, so the script never wrote its output.
        QVERIFY(!QFile::exists(m_out));
    }

    // A mail client that keeps xdg-email waiting has the message; the send returns.
    void waitIsBounded()
    {
        // The stand-in client holds on until the test lets it go, so the send can only have
        // returned by giving up waiting.
        const QString release = m_dir.filePath(QStringLiteral("release"));
        qputenv("XDG_STANDIN_HOLD", QFile::encodeName(release));
        // Had the send waited for the exit, code 4 would have turned into a failure; the empty
        // error shows that it returned first.
        setExit(4);
        XdgEmailService service(200);
        QCOMPARE(sendError(service, MailMessage()), QString());
        // No ".gone" file yet: the script was still waiting after the send returned.
        QVERIFY(!QFile::exists(release + QStringLiteral(".gone")));
        QFile hold(release);
        QVERIFY(hold.open(QIODevice::WriteOnly));
        // Creating the release file lets the held script go on; the ".gone" marker shows it
        // finished after the send had returned.
        QTRY_VERIFY(QFile::exists(release + QStringLiteral(".gone")));
    }

    // The mail sender drops blank lines and expands attachments to full paths before
    // the service sees them; the service's error comes out of Send unchanged.
    void senderPreparesTheMessage()
    {
        // Stands in for the mail service: it stores each message it gets and throws "User Abort"
        // once fail is set.
        struct Recorder : MailService
        {
            void send(const MailMessage& m) override
            {
                sent.append(m);
                if (fail)
                    throw EMapiError(QStringLiteral("User Abort"));
            }
            QList<MailMessage> sent;
            bool fail = false;
        };
        auto recorder = std::make_shared<Recorder>();
        TApplication::instance()->setService<MailService>(recorder);
        const QString before = QDir::currentPath();
        // The temporary directory becomes current so that the relative attachment name resolves
        // inside it.
        QVERIFY(QDir::setCurrent(m_dir.path()));

        TRzSendMessage sender;
        // Entries are trimmed, and blank or blank-only entries are dropped.
        sender.setToRecipients({" ana@example.com ", "", "  "});
        sender.setCcRecipients({"", "cc@example.com"});
        sender.setSubject(QStringLiteral("Hola"));
        // The text lines are joined with "\n" and the empty middle line is kept, unlike the blank
        // entries in the other lists.
        sender.setMessageText({"one", "", "three"});
        // The relative name becomes a full path under the current directory, the absolute one is
        // kept and the empty one is dropped.
        sender.setAttachments({"notes.txt", "", "/abs/x.pdf"});
        sender.Send();
        QCOMPARE(recorder->sent.size(), 1);
        const MailMessage& m = recorder->sent.first();
        QCOMPARE(m.toRecipients, QStringList{"ana@example.com"});
        QCOMPARE(m.ccRecipients, QStringList{"cc@example.com"});
        QVERIFY(m.bccRecipients.isEmpty());
        QCOMPARE(m.subject, QStringLiteral("Hola"));
        QCOMPARE(m.text, QStringLiteral("one\n\nthree"));
        QCOMPARE(m.attachments, (QStringList{m_dir.filePath(QStringLiteral("notes.txt")), "/abs/x.pdf"}));

        recorder->fail = true;
        // The service's exception passes through Send unchanged.
        QVERIFY_THROWS_EXCEPTION(EMapiError, sender.Send());
        // The current directory is still the temporary one after the failure; canonicalPath
        // matches the resolved form that currentPath reports.
        QCOMPARE(QDir::currentPath(), QDir(m_dir.path()).canonicalPath());
        // No override cursor is left set after the exception.
        QVERIFY(!QGuiApplication::overrideCursor());
        QDir::setCurrent(before);
        // Restores the current directory and removes the recorder so later tests do not use it.
        TApplication::instance()->setService<MailService>(nullptr);
    }
};

VELORIN_TEST_MAIN(TestXdgEmailService)

#include "test_XdgEmailService.moc"
