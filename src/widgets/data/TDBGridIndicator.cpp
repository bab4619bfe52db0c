// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TDBGridIndicator.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>

namespace velorin::widgets {

TDBGridIndicator::TDBGridIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    // As the header a table view makes for itself: a click on a row's mark selects the row.
    setSectionsClickable(true);
}

QSize TDBGridIndicator::sizeHint() const
{
    if (m_width < 0) {
        // As the header measures a row's mark; an empty row is measured too.
        m_width = minimumWidth();
        for (const QString& mark :
             {QString(), QStringLiteral("\u25B8"), QStringLiteral("I"), QStringLiteral("*")}) {
            QStyleOptionHeader option;
            initStyleOption(&option);
            option.section = 0;
            option.text = mark;
            option.fontMetrics = fontMetrics();
            const QSize size = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
            m_width = std::max(m_width, size.width());
        }
    }
    return QSize(m_width, length());
}

void TDBGridIndicator::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_width = -1;
    QHeaderView::changeEvent(event);
}

} // namespace velorin::widgets
