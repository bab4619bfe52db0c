// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "runtime/DictionaryOrder.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>
#include <sqlite3.h>

namespace velorin::tests {

// The field's values of a table file in row id order, read with SQLite itself; the row ids must
// run 1..n. Fails the test otherwise.
inline QStringList valuesByRowid(const QString& file, const QString& field)
{
    sqlite3* db = nullptr;
    QStringList values;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        QTest::qFail("the table file does not open", __FILE__, __LINE__);
        return values;
    }
    const QString sql = QStringLiteral("SELECT rowid, \"%1\" FROM \"%2\" ORDER BY rowid")
                            .arg(field, QFileInfo(file).completeBaseName());
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &rows, nullptr);
    while (rows && sqlite3_step(rows) == SQLITE_ROW) {
        if (sqlite3_column_int64(rows, 0) != values.size() + 1) {
            QTest::qFail("the row ids do not run 1..n", __FILE__, __LINE__);
            break;
        }
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)),
                                    sqlite3_column_bytes(rows, 1));
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return values;
}

// The mark of a dictionary in order, as "field records version"; empty when there is none.
inline QString dictionaryMark(const QString& file)
{
    sqlite3* db = nullptr;
    QString mark;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT field || ' ' || records || ' ' || version FROM velorin_dictionary_order",
                       -1, &row, nullptr);
    if (row && sqlite3_step(row) == SQLITE_ROW)
        mark = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
    sqlite3_finalize(row);
    sqlite3_close(db);
    return mark;
}

// A table file as velorin-db writes a dictionary: records numbered 1..n in dictionary order of
// the field, and marked so.
inline void verifyDictionaryOrder(const QString& file, const QString& field)
{
    const QStringList values = valuesByRowid(file, field);
    for (qsizetype i = 1; i < values.size(); ++i)
        QVERIFY2(DictionaryOrder::compare(values[i - 1], values[i]) <= 0,
                 qPrintable(values[i - 1] + QStringLiteral(" before ") + values[i]));
    QCOMPARE(dictionaryMark(file),
             QStringLiteral("%1 %2 %3").arg(field).arg(values.size()).arg(DictionaryOrder::kVersion));
}

} // namespace velorin::tests
