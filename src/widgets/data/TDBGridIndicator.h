// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QHeaderView>

namespace velorin::widgets {

// The indicator column of a data grid: its vertical header, which marks the current record
// with ▸ (I while it is edited, * while it is inserted). It is as wide as the widest mark, known
// without asking every row: Qt's header asks its rows for their text again after every change
// of the rows, which costs more than a search.
class TDBGridIndicator : public QHeaderView
{
    Q_OBJECT
public:
    explicit TDBGridIndicator(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    mutable int m_width = -1;
};

} // namespace velorin::widgets
