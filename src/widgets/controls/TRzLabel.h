// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QLabel>

namespace velorin::widgets {

// A label whose text can be drawn raised: a light copy one pixel up and left of the text.
// With hot tracking on it works as a link: its text takes the highlight colour while the
// pointer is over it, and a click (or Enter or Space once it has the focus) emits clicked.
class TRzLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TRzLabel(const QString& caption, QWidget* parent = nullptr);

    void setRaised(bool on);
    bool raised() const { return m_raised; }

    void setHotTracking(bool on);
    bool hotTracking() const { return m_hotTracking; }
    bool isHot() const { return m_hot; }
    // The text colour now: the highlight colour while hot, the palette's text colour otherwise.
    QColor currentColor() const;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHot(bool hot);

    bool m_raised = false;
    bool m_hotTracking = false;
    bool m_hot = false;
    bool m_pressed = false;
};

} // namespace velorin::widgets
