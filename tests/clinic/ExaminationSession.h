// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

// The examination page as a user meets it over a clinic folder made for the test; what was
// stored is read back from the file with SQLite itself.
#include "ClinicFolder.h"
#include "ExaminationWindow.h"

#include <QString>
#include <functional>
#include <sqlite3.h>

// A value stored in the examination file, read with SQLite itself; "<null>" for NULL.
inline QString stored(const ClinicFolder& clinic, const char* column, const QString& where)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(clinic.dataPath(QStringLiteral("YAPGEREK.DB")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    const QString sql = QStringLiteral("SELECT %1 FROM YAPGEREK WHERE %2").arg(QLatin1String(column), where);
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    QString result = QStringLiteral("<none>");
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        result = text ? QString::fromUtf8(text) : QStringLiteral("<null>");
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// A clinic folder, filled before the window opens on it.
struct FilledClinic
{
    ClinicFolder clinic;

    // Ayşe (PNO 101) has one examination, Mehmet (102) none, unless `fill` gives other records.
    explicit FilledClinic(const std::function<void(const ClinicFolder&)>& fill)
    {
        if (fill) {
            fill(clinic);
        } else {
            clinic.addPatient(1, 101, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
            clinic.addPatient(2, 102, QStringLiteral("Mehmet"), QStringLiteral("Öztürk"));
            clinic.addExamination(101, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"),
                                  QStringLiteral("2026-03-01"));
        }
    }
};

// The examination window over its own clinic folder, which outlives the window.
struct Session : FilledClinic, ExaminationWindow
{
    explicit Session(const std::function<void(const ClinicFolder&)>& fill = {}) : FilledClinic(fill) {}
};
