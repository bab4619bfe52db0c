// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "ErrorOf.h"
#include "db/Table.h"

#include <QString>
#include <QStringList>
#include <QTest>

// What the table tests do to a table and read from it, on any storage.
namespace velorin::tests {

// A field's values in the rows the table shows.
inline QStringList column(db::Table& table, const QString& name)
{
    QStringList values;
    const int index = table.fieldByName(name)->index();
    for (int row = 0; row < table.recordCount(); ++row)
        values << table.valueAt(row, index).toString();
    return values;
}

inline QString current(db::Table& table, const QString& name)
{
    return table.fieldByName(name)->asString();
}

inline void write(db::Table& table, const QString& name, const QString& value)
{
    table.fieldByName(name)->setAsString(value);
}

// The table named on the fixture's alias (ClinicFixture, ServerClinicFixture, ...), opened.
template <typename Fixture>
void openOn(const Fixture& fx, db::Table& table, const QString& name = QStringLiteral("YAPGEREK.DB"))
{
    fx.setUp(table, name);
    table.open();
}

// Runs steps until one fails and gives its message, empty when none did. Steps: E edit,
// I insert, A append, W write "x" to ADI, P post, C cancel, D delete, N next.
inline QString runSteps(db::Table& table, const QString& steps)
{
    QString message;
    for (const QChar step : steps) {
        message = errorOf([&] {
            switch (step.unicode()) {
            case 'E':
                table.edit();
                break;
            case 'I':
                table.insert();
                break;
            case 'A':
                table.append();
                break;
            case 'W':
                write(table, QStringLiteral("ADI"), QStringLiteral("x"));
                break;
            case 'P':
                table.post();
                break;
            case 'C':
                table.cancel();
                break;
            case 'D':
                table.deleteRecord();
                break;
            case 'N':
                table.next();
                break;
            }
        });
        if (!message.isEmpty())
            break;
    }
    return message;
}

// What the fixture's YAPGEREK.DB holds (ADI by NO) is `stored`, and the table holds the same
// records once a pending one is dropped, in the same order after it is opened again.
template <typename Fixture> void compareStored(const Fixture& fx, db::Table& table, QStringList stored)
{
    QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT ADI FROM YAPGEREK ORDER BY NO")),
             stored);
    table.cancel();
    QStringList inMemory = column(table, QStringLiteral("ADI"));
    table.close();
    table.open();
    QCOMPARE(column(table, QStringLiteral("ADI")), inMemory);
    inMemory.sort();
    stored.sort();
    QCOMPARE(inMemory, stored);
}

} // namespace velorin::tests
