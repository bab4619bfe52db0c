// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TDBNavigator.h"

#include "db/DataSource.h"
#include "db/Table.h"
#include "widgets/core/GuardedHandler.h"

#include <QMessageBox>
#include <QMetaEnum>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <algorithm>

namespace velorin::widgets {

namespace {

// One hint per button, indexed by NavigateButton value, so the order must match the enum.
// QT_TRANSLATE_NOOP only marks each text for translation; tr() translates it where it is used,
// under the same "TDBNavigator" context.
const char* const kDefaultHints[TDBNavigator::kButtonCount] = {
    QT_TRANSLATE_NOOP("TDBNavigator", "First record"),  QT_TRANSLATE_NOOP("TDBNavigator", "Prior record"),
    QT_TRANSLATE_NOOP("TDBNavigator", "Next record"),   QT_TRANSLATE_NOOP("TDBNavigator", "Last record"),
    QT_TRANSLATE_NOOP("TDBNavigator", "Insert record"), QT_TRANSLATE_NOOP("TDBNavigator", "Delete record"),
    QT_TRANSLATE_NOOP("TDBNavigator", "Edit record"),   QT_TRANSLATE_NOOP("TDBNavigator", "Post edit"),
    QT_TRANSLATE_NOOP("TDBNavigator", "Cancel edit"),   QT_TRANSLATE_NOOP("TDBNavigator", "Refresh data"),
};

// Small glyphs drawn here so the buttons need no picture files.
QIcon glyph(TDBNavigator::NavigateButton kind, const QColor& colour)
{
    // Every glyph is drawn in this 16 by 16 space. The transparent fill leaves only the painted
    // shapes visible.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The tip is at (tipX, 8) and the base is a vertical edge from y 3 to 13 at baseX. A tip left
    // of the base points left, as in triangle(5, 12) for nbFirst; triangle(11.5, 4.5) points
    // right.
    auto triangle = [&](qreal tipX, qreal baseX) {
        QPainterPath path;
        path.moveTo(tipX, 8);
        path.lineTo(baseX, 3);
        path.lineTo(baseX, 13);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (kind) {
    case TDBNavigator::nbFirst:
        // A bar spans x 3 to 5, and the left-pointing triangle's tip touches it at x 5.
        p.drawRect(QRectF(3, 3, 2, 10));
        triangle(5, 12);
        break;
    case TDBNavigator::nbPrior:
        triangle(4.5, 11.5);
        break;
    case TDBNavigator::nbNext:
        triangle(11.5, 4.5);
        break;
    case TDBNavigator::nbLast:
        // The right-pointing tip ends at x 11, where the end bar (x 11 to 13) begins.
        triangle(11, 4);
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case TDBNavigator::nbInsert:
        // A plus sign made of two 2-pixel bars that cross at the centre (7 to 9).
        p.drawRect(QRectF(7, 3, 2, 10));
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case TDBNavigator::nbDelete:
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    // A pencil-like slant, running from its point at (3, 13) up to the top right.
    case TDBNavigator::nbEdit: {
        QPainterPath path;
        path.moveTo(3, 13);
        path.lineTo(4, 10);
        path.lineTo(11, 3);
        path.lineTo(13, 5);
        path.lineTo(6, 12);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case TDBNavigator::nbPost:
        // The check mark is a stroked polyline, so the brush is cleared to keep it from being
        // filled.
        p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(6.5, 11.5), QPointF(13, 4)}));
        break;
    case TDBNavigator::nbCancel:
        p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case TDBNavigator::nbRefresh:
        p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Arc angles count sixteenths of a degree. The arc starts at the top (90°) and runs 270°
        // anticlockwise to 3 o'clock, leaving the top-right quarter open. The triangle then puts a
        // right-pointing arrowhead on the arc's start at (8, 3).
        p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({QPointF(8, 0.5), QPointF(11.5, 3), QPointF(8, 5.5)}));
        break;
    }
    // The painter must end before the pixmap is handed to the icon.
    p.end();
    QIcon icon;
    // Only the Normal pixmap is given; QIcon derives the disabled look itself for disabled
    // buttons.
    icon.addPixmap(pixmap, QIcon::Normal);
    return icon;
}

// Delete and Cancel are drawn red, Post green, and every other glyph black.
QColor glyphColour(TDBNavigator::NavigateButton kind)
{
    switch (kind) {
    case TDBNavigator::nbDelete:
    case TDBNavigator::nbCancel:
        return QColor(160, 0, 0);
    case TDBNavigator::nbPost:
        return QColor(0, 120, 0);
    default:
        return QColor(0, 0, 0);
    }
}

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent)
{
    // Neither the navigator nor its buttons take focus, so a click leaves the keyboard focus where
    // it was.
    setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < kButtonCount; ++i) {
        const auto kind = NavigateButton(i);
        auto* b = new QToolButton(this);
        // The object name is the enum key from Q_ENUM's metadata, e.g. "nbFirst" for button 0.
        b->setObjectName(QString::fromLatin1(QMetaEnum::fromType<NavigateButton>().valueToKey(i)));
        b->setFocusPolicy(Qt::NoFocus);
        b->setIcon(glyph(kind, glyphColour(kind)));
        b->setToolTip(tr(kDefaultHints[i]));
        b->setAccessibleName(tr(kDefaultHints[i]));
        // Each button's click reaches BtnClick with its kind captured by value.
        connect(b, &QToolButton::clicked, this, guarded([this, kind] { BtnClick(kind); }));
        m_buttons[std::size_t(i)] = b;
        m_visible[std::size_t(i)] = true;
    }
    // The default question has Cancel as its default button and answers true only for Ok.
    // setDeleteConfirmation replaces it.
    m_askDelete = [this] {
        return QMessageBox::question(window(), QString(), tr("Delete record?"),
                                     QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Cancel) == QMessageBox::Ok;
    };
    layoutButtons();
    // No source is set yet, so table() is nullptr and every button starts disabled.
    updateButtons();
}

void TDBNavigator::setDataSource(db::DataSource* source)
{
    if (source == m_source)
        return;
    // Drops every connection from the old source to this navigator, so it no longer updates the
    // buttons.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        // One handler for all five signals. The source's destroyed signal also reruns
        // updateButtons.
        const auto update = guarded(this, &TDBNavigator::updateButtons);
        connect(m_source, &db::DataSource::activeChanged, this, update);
        connect(m_source, &db::DataSource::currentChanged, this, update);
        connect(m_source, &db::DataSource::recordsChanged, this, update);
        connect(m_source, &db::DataSource::stateChanged, this, update);
        connect(m_source, &QObject::destroyed, this, update);
    }
    updateButtons();
}

void TDBNavigator::setVisibleButtons(const std::vector<NavigateButton>& buttons)
{
    // Only the listed buttons stay visible. Their order in the vector is ignored, duplicates do no
    // harm, and an empty list hides every button.
    m_visible.fill(false);
    for (NavigateButton b : buttons)
        m_visible[std::size_t(b)] = true;
    for (int i = 0; i < kButtonCount; ++i)
        m_buttons[std::size_t(i)]->setVisible(m_visible[std::size_t(i)]);
    layoutButtons();
}

std::vector<TDBNavigator::NavigateButton> TDBNavigator::visibleButtons() const
{
    std::vector<NavigateButton> result;
    // Returned in the fixed enum order, whatever order they were set in.
    for (int i = 0; i < kButtonCount; ++i)
        if (m_visible[std::size_t(i)])
            result.push_back(NavigateButton(i));
    return result;
}

void TDBNavigator::setHints(const QStringList& hints)
{
    for (int i = 0; i < kButtonCount; ++i) {
        // A list shorter than ten leaves the remaining buttons at their defaults, and extra
        // entries are ignored.
        const QString text = i < hints.size() && !hints[i].isEmpty() ? hints[i] : tr(kDefaultHints[i]);
        m_buttons[std::size_t(i)]->setToolTip(text);
        m_buttons[std::size_t(i)]->setAccessibleName(text);
    }
}

QString TDBNavigator::hint(NavigateButton button) const
{
    // The hint is read back from the tooltip, which setHints and the constructor keep equal to the
    // accessible name.
    return m_buttons[std::size_t(button)]->toolTip();
}

db::Table* TDBNavigator::table() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void TDBNavigator::BtnClick(NavigateButton button)
{
    db::Table* t = table();
    // A call for a disabled button does nothing and emits no signal, even when made from code
    // rather than a click.
    if (!t || !t->active() || !m_buttons[std::size_t(button)]->isEnabled())
        return;
    Q_EMIT beforeAction(button);
    switch (button) {
    case nbFirst:
        t->first();
        break;
    case nbPrior:
        t->prior();
        break;
    case nbNext:
        t->next();
        break;
    case nbLast:
        t->last();
        break;
    case nbInsert:
        t->insert();
        break;
    case nbDelete:
        // With confirmation off, the record is deleted without asking. When the question is
        // declined, clicked is still emitted below.
        if (!m_confirmDelete || m_askDelete())
            t->deleteRecord();
        break;
    case nbEdit:
        t->edit();
        break;
    case nbPost:
        t->post();
        break;
    case nbCancel:
        t->cancel();
        break;
    case nbRefresh:
        // Every post and delete is written through to the file at once, and no other
        // program writes these tables, so the records in memory are already the newest.
        break;
    }
    Q_EMIT clicked(button);
}

void TDBNavigator::updateButtons()
{
    const db::Table* t = table();
    const bool open = t && t->active();
    const bool any = open && !t->isEmpty();
    const bool editing =
        open && (t->state() == db::DataSetState::Edit || t->state() == db::DataSetState::Insert);
    const bool up = any && !t->bof();
    const bool down = any && !t->eof();
    const std::array<bool, kButtonCount> enabled = {
        up, up, down, down, open, any && !editing, any && !editing, editing, editing, open && !editing,
    };
    for (int i = 0; i < kButtonCount; ++i)
        m_buttons[std::size_t(i)]->setEnabled(enabled[std::size_t(i)]);
}

void TDBNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The button widths depend on the navigator's width, so every resize lays them out again.
    layoutButtons();
}

void TDBNavigator::layoutButtons()
{
    // The shown buttons share the width; the pixels left over go to the first ones.
    const int shown = int(std::count(m_visible.begin(), m_visible.end(), true));
    // Returning early here avoids dividing by zero; hidden buttons keep their old geometry.
    if (shown == 0)
        return;
    const int w = width() / shown;
    int extra = width() - w * shown;
    int x = 0;
    for (int i = 0; i < kButtonCount; ++i) {
        if (!m_visible[std::size_t(i)])
            continue;
        // For example, width 103 with 10 shown gives w 10 and extra 3: the first three shown get
        // 11 pixels and the other seven 10, 33 + 70 = 103.
        const int bw = w + (extra > 0 ? 1 : 0);
        if (extra > 0)
            --extra;
        m_buttons[std::size_t(i)]->setGeometry(x, 0, bw, height());
        x += bw;
    }
}

} // namespace velorin::widgets
