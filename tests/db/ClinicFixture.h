// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "SqlFixture.h"
#include "db/Table.h"

#include <memory>

// A small patient table (HASTA.DB) and examination table (YAPGEREK.DB, index pn1 on PNO).
// Patients 1 and 2 have examinations, patient 3 has none.
class ClinicFixture : public SqlFixture
{
public:
    // Each table gets its own file in the fixture folder; the names use Turkish letters, so the
    // tests cover text outside ASCII.
    ClinicFixture()
    {
        run(QStringLiteral("HASTA.DB"), QStringLiteral("CREATE TABLE HASTA (NO INTEGER PRIMARY KEY, PNO "
                                                       "DOUBLE, ADI VARCHAR(25), SOYADI VARCHAR(25));"
                                                       "INSERT INTO HASTA VALUES (1, 1, 'Ayşe', 'Yılmaz');"
                                                       "INSERT INTO HASTA VALUES (2, 2, 'Ömer', 'Çelik');"
                                                       "INSERT INTO HASTA VALUES (3, 3, 'İpek', 'Şahin');"));
        // Rows go in as b, a, c, so NO order (1 b with PNO 2, 2 a with PNO 1, 3 c with PNO 2)
        // differs from ADI order and from PNO order, and patient 2 has two examinations; TARIH is
        // left NULL.
        run(QStringLiteral("YAPGEREK.DB"),
            QStringLiteral(
                "PRAGMA journal_mode=WAL;"
                "CREATE TABLE YAPGEREK (NO INTEGER PRIMARY KEY AUTOINCREMENT, ADI VARCHAR(5), PNO DOUBLE,"
                " SIKAYETI VARCHAR(150), TARIH TIMESTAMP);"
                "CREATE INDEX pn1 ON YAPGEREK (PNO);"
                "INSERT INTO YAPGEREK (ADI, PNO, SIKAYETI) VALUES ('b', 2, 'öksürük');"
                "INSERT INTO YAPGEREK (ADI, PNO, SIKAYETI) VALUES ('a', 1, 'baş ağrısı');"
                "INSERT INTO YAPGEREK (ADI, PNO, SIKAYETI) VALUES ('c', 2, 'ateş');"));
    }

    // Hides SqlFixture::setUp rather than overriding it; openOn and LinkedClinicTables call setUp
    // on the fixture's static type, so this one, fixed to the alias dorhasta, is used for
    // ClinicFixture.
    void setUp(velorin::db::Table& table, const QString& name) const
    {
        table.setAliases(aliases(QStringLiteral("dorhasta")));
        table.setDatabaseName(QStringLiteral("dorhasta"));
        table.setTableName(name);
    }

    // Runs a query on the file itself, not through the engine.
    QStringList query(const QString& fileName, const QString& sql) const
    {
        sqlite3* db = nullptr;
        sqlite3_open(filePath(fileName).toUtf8().constData(), &db);
        sqlite3_stmt* stmt = nullptr;
        QStringList rows;
        // A statement that fails to prepare gives an empty list, just as a query with no rows
        // does.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                QStringList values;
                for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                    values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
                // One string per row with its columns joined by '|', for example "b|öksürük" for
                // ADI, SIKAYETI.
                rows << values.join(QLatin1Char('|'));
            }
        }
        // Finalizing a null statement does nothing in SQLite, so this also holds when preparing
        // failed.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }
};
