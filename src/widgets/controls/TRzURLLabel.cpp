// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzURLLabel.h"

#include "widgets/core/TApplication.h"
#include "widgets/platform/DesktopLinkOpener.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velorin::widgets {

// The highlight colour is read from the palette once, here, so a later palette change does not
// alter it; the visited colour is a fixed RGB value.
TRzURLLabel::TRzURLLabel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent), m_highlight(palette().color(QPalette::Highlight)), m_visitedColor(128, 0, 128)
{
    setCursor(Qt::PointingHandCursor);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // After the interaction flags, which would reset it.
    setFocusPolicy(Qt::StrongFocus);
    // Underlined, so the caption reads as a link in either colour.
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    // m_visited is still false, so the caption starts in the highlight colour.
    applyColor();
}

QColor TRzURLLabel::currentColor() const
{
    return m_visited ? m_visitedColor : m_highlight;
}

// The target is read once, so the signal carries the same string the opener was given; a new
// DesktopLinkOpener is made for each call when the application has no LinkOpener service.
bool TRzURLLabel::openLink()
{
    const QString link = target();
    const std::shared_ptr<LinkOpener> opener =
        TApplication::serviceOr<LinkOpener>(std::make_shared<DesktopLinkOpener>());
    // On failure the label stays unvisited, keeps its colour and emits nothing.
    if (!opener->open(link))
        return false;
    // Marked visited and recoloured before the signal, so connected slots already see isVisited()
    // true.
    m_visited = true;
    applyColor();
    Q_EMIT linkOpened(link);
    return true;
}

// A left press only arms the label; the link opens on the release.
void TRzURLLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void TRzURLLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        // Releasing outside the label opens nothing, so a press dragged off the caption cancels;
        // m_pressed is cleared in both cases.
        if (rect().contains(event->position().toPoint()))
            openLink();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TRzURLLabel::keyPressEvent(QKeyEvent* event)
{
    // Return, keypad Enter and Space open the link, as a click does; any other key goes to QLabel.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        openLink();
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void TRzURLLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // A dotted focus rectangle that leaves the label's size and text where they are.
    if (hasFocus()) {
        QPainter painter(this);
        QPen pen(currentColor(), 1, Qt::DotLine);
        painter.setPen(pen);
        // Shrunk by one because a 1-pixel pen on rect() would put its right and bottom lines
        // outside: for a 100x20 label the corners are (0,0) and (99,19).
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TRzURLLabel::applyColor()
{
    QPalette p = palette();
    // QLabel draws its text in WindowText, so this sets the caption's colour.
    p.setColor(QPalette::WindowText, currentColor());
    setPalette(p);
}

} // namespace velorin::widgets
