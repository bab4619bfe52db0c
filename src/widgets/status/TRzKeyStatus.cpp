// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzKeyStatus.h"

#include "widgets/core/TApplication.h"
#include "widgets/platform/LockKeyReader.h"

namespace velorin::widgets {

// Uses the application's LockKeyReader service when one is set, otherwise the system reader, and
// reads once at once so the label is right before the first tick.
TRzKeyStatus::TRzKeyStatus(Key key, QWidget* parent)
    : QLabel(parent), m_key(key), m_reader(TApplication::serviceOr<LockKeyReader>(LockKeyReader::system()))
{
    setAlignment(Qt::AlignCenter);
    m_timer.setInterval(kRefreshInterval);
    connect(&m_timer, &QTimer::timeout, this, &TRzKeyStatus::refresh);
    m_timer.start();
    refresh();
}

void TRzKeyStatus::setReader(std::shared_ptr<const LockKeyReader> reader)
{
    m_reader = std::move(reader);
    refresh();
}

void TRzKeyStatus::refresh()
{
    // Only the field for m_key is used; an off key yields an empty string, so the label stays in
    // place but shows no text.
    const LockKeys keys = m_reader->read();
    QString text;
    switch (m_key) {
    case Key::CapsLock:
        text = keys.caps ? QStringLiteral("CAPS") : QString();
        break;
    case Key::NumLock:
        text = keys.num ? QStringLiteral("NUM") : QString();
        break;
    case Key::ScrollLock:
        text = keys.scroll ? QStringLiteral("SCR") : QString();
        break;
    }
    // Setting the text only when it changes avoids a relayout on every tick while the key stays
    // the same.
    if (text != QLabel::text())
        setText(text);
}

} // namespace velorin::widgets
