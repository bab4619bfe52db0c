// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QMessageBox>

namespace velorin::widgets {

// The box the application's error handler shows: a critical message with one OK button. Qt
// wraps a message box's text at about 500 pixels, which splits a command the user is to type
// (at a hyphen of "--patients" as readily as at a blank); this box is as wide as the message's
// longest line as long as the screen has room, so each line stays whole.
class ErrorBox : public QMessageBox
{
    Q_OBJECT
public:
    ErrorBox(const QString& title, const QString& message, QWidget* parent = nullptr);
};

} // namespace velorin::widgets
