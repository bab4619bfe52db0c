// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "XdgEmailService.h"

#include "MapiError.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

namespace velorin::widgets {

namespace {

// xdg-email answers these wherever they stand on its command line instead of composing.
bool isXdgCommonOption(const QString& value)
{
    // Only exact matches count: "--Help" or " --help" pass as ordinary values.
    return value == QLatin1String("--help") || value == QLatin1String("--manual") ||
           value == QLatin1String("--version");
}

// Throws at the first value that equals a common option, before any process is started, so
// xdg-email never receives it.
void refuseCommonOptions(const QStringList& values, int code)
{
    for (const QString& v : values) {
        if (isXdgCommonOption(v))
            throw mapiError(code);
    }
}

} // namespace

// For one recipient "a@b", subject "Hi" and an empty text, the result is --utf8, --to, a@b,
// --subject, Hi; recipients and attachments keep their list order, each behind its own flag.
QStringList XdgEmailService::arguments(const MailMessage& message)
{
    // Recipients go with --to so that none is ever taken for an option; xdg-email refuses
    // empty values, so empty parts are left out.
    QStringList args{QStringLiteral("--utf8")};
    for (const QString& to : message.toRecipients)
        args << QStringLiteral("--to") << to;
    for (const QString& cc : message.ccRecipients)
        args << QStringLiteral("--cc") << cc;
    for (const QString& bcc : message.bccRecipients)
        args << QStringLiteral("--bcc") << bcc;
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.text.isEmpty())
        args << QStringLiteral("--body") << message.text;
    for (const QString& file : message.attachments)
        args << QStringLiteral("--attach") << file;
    return args;
}

// Any exit code outside 0 to 5, such as 7 or a negative one, is mapped to MapiFailure.
int XdgEmailService::mapiCodeForExit(int exitCode)
{
    switch (exitCode) {
    case 0:
        return 0;
    case 1:
        return MapiInvalidMessage;
    case 2:
        return MapiAttachmentNotFound;
    case 3:
        return MapiUserAbort;
    case 4:
        return MapiFailure;
    case 5:
        return MapiAttachmentOpenFailure;
    default:
        return MapiFailure;
    }
}

void XdgEmailService::send(const MailMessage& message)
{
    // The checks run in this order, so a message with both a bad recipient and a bad attachment is
    // reported as MapiUnknownRecipient.
    refuseCommonOptions(message.toRecipients + message.ccRecipients + message.bccRecipients,
                        MapiUnknownRecipient);
    refuseCommonOptions({message.subject, message.text}, MapiInvalidMessage);
    refuseCommonOptions(message.attachments, MapiAttachmentNotFound);

    // A system with no xdg-email on the search path is reported like its exit code 3, as a user
    // abort.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        throw mapiError(MapiUserAbort);

    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments(message));
    // Standard output is discarded while standard error passes through to this process's own.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);

    // Wait for the hand-off without taking user input, so windows still repaint.
    QEventLoop loop;
    // Set only by the timer, it tells a wait that ran out apart from one ended by finishing or by
    // a failed start.
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    // Other process errors do not end the wait; a crashed process still ends it through finished.
    QObject::connect(process.get(), &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    process->start(QIODevice::ReadOnly);
    // The limit is started after start(), so m_waitMs counts from the launch.
    limit.start(m_waitMs);
    // A quit sent before exec has no effect, so when start has already failed the loop is skipped;
    // entering it would wait for the full limit.
    if (process->state() != QProcess::NotRunning || process->error() != QProcess::FailedToStart)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    // The process outlives this call: ownership passes to the application object, it deletes
    // itself when it finishes, and send returns as if the hand-off succeeded.
    if (timedOut && process->state() != QProcess::NotRunning) {
        // The mail client holds the message and keeps running; leave it to the user.
        QProcess* running = process.release();
        running->setParent(QCoreApplication::instance());
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        return;
    }
    // A failed start or a crash becomes MapiFailure whatever the exit code.
    if (process->error() == QProcess::FailedToStart || process->exitStatus() != QProcess::NormalExit)
        throw mapiError(MapiFailure);
    // Exit code 2, for example, becomes MapiAttachmentNotFound, which is thrown as "MAPI:
    // Attachment Not Found. ErrorCode = 11".
    const int code = mapiCodeForExit(process->exitCode());
    if (code != 0)
        throw mapiError(code);
}

} // namespace velorin::widgets
