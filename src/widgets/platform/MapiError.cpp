// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "MapiError.h"

namespace velorin::widgets {

// Looks the code up in a fixed table of Simple MAPI names; any code not listed, such as 0, 7 or a
// negative number, falls to the default and reads "Unknown Error".
QString mapiErrorName(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("User Abort");
    case 2:
        return QStringLiteral("Failure");
    case 3:
        return QStringLiteral("Login Failure");
    case 4:
        return QStringLiteral("Disk Full");
    case 5:
        return QStringLiteral("Insufficient Memory");
    case 6:
        return QStringLiteral("Access Denied");
    case 8:
        return QStringLiteral("Too Many Sessions");
    case 9:
        return QStringLiteral("Too Many Files");
    case 10:
        return QStringLiteral("Too Many Recipients");
    case 11:
        return QStringLiteral("Attachment Not Found");
    case 12:
        return QStringLiteral("Attachment Open Failure");
    case 13:
        return QStringLiteral("Attachment Write Failure");
    case 14:
        return QStringLiteral("Unknown Recipient");
    case 15:
        return QStringLiteral("Bad Recipient Type");
    case 16:
        return QStringLiteral("No Messages");
    case 17:
        return QStringLiteral("Invalid Message");
    case 18:
        return QStringLiteral("Text Too Large");
    case 19:
        return QStringLiteral("Invalid Session");
    case 20:
        return QStringLiteral("Type Not Supported");
    case 21:
        return QStringLiteral("Ambiguous Recipient");
    case 22:
        return QStringLiteral("Message In Use");
    case 23:
        return QStringLiteral("Network Failure");
    case 24:
        return QStringLiteral("Invalid Edit Fields");
    case 25:
        return QStringLiteral("Invalid Recipients");
    case 26:
        return QStringLiteral("Not Supported");
    default:
        return QStringLiteral("Unknown Error");
    }
}

// Builds the exception value without throwing it; callers such as XdgEmailService::send throw what
// it returns.
EMapiError mapiError(int code)
{
    // A cancel gets its bare name with neither prefix nor number, so it reads the same whichever
    // way the user cancelled.
    if (code == MapiUserAbort)
        return EMapiError(QStringLiteral("User Abort"));
    // The first arg fills %1 with the name and the second fills %2 with the number, so 11 gives
    // "MAPI: Attachment Not Found. ErrorCode = 11" and 0 gives "MAPI: Unknown Error. ErrorCode =
    // 0".
    return EMapiError(QStringLiteral("MAPI: %1. ErrorCode = %2").arg(mapiErrorName(code)).arg(code));
}

} // namespace velorin::widgets
