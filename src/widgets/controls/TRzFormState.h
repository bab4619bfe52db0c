// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QPoint>
#include <QString>

class QSettings;
class QWidget;

namespace velorin::widgets {

// Keeps a fixed-size window's placement in a settings section: "Left", "Top" (its normal
// position), "Maximized" and "Saved".
class TRzFormState
{
public:
    explicit TRzFormState(QString section) : m_section(std::move(section)) {}

    const QString& section() const { return m_section; }
    void save(QSettings& store, const QWidget& window) const;
    // Whether a placement was saved before.
    bool wasSaved(QSettings& store) const;
    // Applies the stored placement. Called before the window is first shown, so that the
    // window system takes the position as the frame's, as it was saved.
    void restore(QSettings& store, QWidget& window) const;
    // Called once the window is first shown: a position that leaves too little of the window
    // on any monitor to grab it (its title row over 100 pixels of width) puts the window at
    // the top-left corner of the primary screen instead.
    void keepReachable(QWidget& window) const;

private:
    QString m_section;
};

} // namespace velorin::widgets
