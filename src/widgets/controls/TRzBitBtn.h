// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QPushButton>

class QStyleOptionButton;

namespace velorin::widgets {

// A push button with an icon. With hot tracking on it lies flat until the mouse is over it.
// A caption too long for one line beside the icon is broken at a blank onto two lines, so
// that it shows whole in the button's designed box.
class TRzBitBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit TRzBitBtn(const QString& caption, QWidget* parent = nullptr);

    void setHotTrack(bool on);
    bool hotTrack() const { return m_hotTrack; }

    // The caption as drawn, with a line break where it was broken.
    QString shownCaption() const;
    // The room the icon and the caption are drawn in.
    QRect labelRect() const;
    // Between the icon and the caption.
    static constexpr int kIconSpacing = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QStyleOptionButton styleOption() const;
    int iconWidth() const;

    bool m_hotTrack = false;
};

} // namespace velorin::widgets
