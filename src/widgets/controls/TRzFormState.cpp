// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzFormState.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace velorin::widgets {

namespace {

// The part of a window that must lie on one screen for the user to reach it: the whole
// height of its title row over at least this much of its width.
constexpr int kTitleRowHeight = 24;
constexpr int kUsableWidth = 100;
// More than any window frame's border and title bar adds to a window's width and height.
constexpr int kFrameAllowance = 40;

bool usableOnAScreen(const QRect& frame)
{
    const QRect titleRow(frame.left(), frame.top(), frame.width(), kTitleRowHeight);
    const int needed = std::min(kUsableWidth, frame.width());
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
        const QRect onScreen = screen->geometry() & titleRow;
        return onScreen.height() == kTitleRowHeight && onScreen.width() >= needed;
    });
}

QPoint primaryCorner()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().topLeft() : QPoint(0, 0);
}

} // namespace

void TRzFormState::save(QSettings& store, const QWidget& window) const
{
    const QRect normal = window.isMaximized() ? window.normalGeometry() : window.frameGeometry();
    store.beginGroup(m_section);
    store.setValue(QStringLiteral("Left"), normal.left());
    store.setValue(QStringLiteral("Top"), normal.top());
    store.setValue(QStringLiteral("Maximized"), window.isMaximized() ? 1 : 0);
    store.setValue(QStringLiteral("Saved"), 1);
    store.endGroup();
}

bool TRzFormState::wasSaved(QSettings& store) const
{
    return store.value(m_section + QStringLiteral("/Saved")).toInt() == 1;
}

void TRzFormState::restore(QSettings& store, QWidget& window) const
{
    store.beginGroup(m_section);
    bool okLeft = false;
    bool okTop = false;
    const int left = store.value(QStringLiteral("Left")).toInt(&okLeft);
    const int top = store.value(QStringLiteral("Top")).toInt(&okTop);
    const bool maximized = store.value(QStringLiteral("Maximized")).toInt() == 1;
    store.endGroup();
    if (okLeft && okTop) {
        // The frame is not known yet: a position that leaves too little on every screen even
        // for a frame of generous width goes to the corner now, as a frame position; one
        // closer to the edge is checked again once the window shows (keepReachable).
        const QSize frame = window.frameGeometry().size() + QSize(2 * kFrameAllowance, kFrameAllowance);
        window.move(usableOnAScreen(QRect(QPoint(left, top), frame)) ? QPoint(left, top) : primaryCorner());
    }
    if (maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void TRzFormState::keepReachable(QWidget& window) const
{
    if (usableOnAScreen(window.frameGeometry()))
        return;
    window.move(primaryCorner());
}

} // namespace velorin::widgets
