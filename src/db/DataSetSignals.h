// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QObject>

namespace velorin::db {

// What a table tells its listeners, and what a data source passes on from its table to the
// controls bound to it.
class DataSetSignals : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The table opened or closed.
    void activeChanged(bool active);
    // The current record moved, or its values changed.
    void currentChanged();
    // The set of visible records changed (filter, open, insert, delete, master moved).
    void recordsChanged();
    // Browse, edit or insert.
    void stateChanged();
};

} // namespace velorin::db
