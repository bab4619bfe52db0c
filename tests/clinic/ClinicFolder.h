// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "ClinicGenerator.h"
#include "SqlFixture.h"
#include "db/Table.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

// Empty clinic tables made by the data tool in a temporary folder, reached through the alias
// dorhasta of an aliases file that VELORIN_ALIASES points at, and SQL to fill or damage them.
class ClinicFolder
{
public:
    // Builds the fixture in a fixed order: the data subfolder, then the clinic tables inside it,
    // then an aliases file that names it, so the alias works as soon as construction ends.
    ClinicFolder()
    {
        // QTemporaryDir reports failure through isValid rather than by throwing, so the
        // constructor turns that into an exception.
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        QDir(m_dir.path()).mkdir(QStringLiteral("data"));
        velorin::tools::ClinicGenerator::create(m_dir.filePath(QStringLiteral("data")), 0);
        writeAliases(QStringLiteral("dorhasta"));
    }
    // Only the variable is cleared here; m_dir deletes the folder and its contents when it is
    // destroyed.
    ~ClinicFolder() { qunsetenv("VELORIN_ALIASES"); }

    QString dataPath(const QString& file) const { return m_dir.filePath(QStringLiteral("data/") + file); }

    // Truncates the file, so a second call replaces the earlier alias instead of adding one. It
    // then points VELORIN_ALIASES at the file for the whole process.
    void writeAliases(const QString& alias) const
    {
        const QString ini = m_dir.filePath(QStringLiteral("aliases.ini"));
        QFile file(ini);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write aliases");
        QTextStream(&file) << "[" << alias << "]\npath=data\n";
        file.close();
        qputenv("VELORIN_ALIASES", ini.toLocal8Bit());
    }

    void run(const QString& file, const QString& sql) const { SqlFixture::runSql(dataPath(file), sql); }

    void addPatient(int no, int pno, const QString& name, const QString& surname) const
    {
        // Names go between quotes as they stand, so they must hold no single quote. The day digit
        // of TARIHI comes from the same number as NO, so patient 2 gets day 02.
        run(QStringLiteral("HASTA.DB"), QStringLiteral("INSERT INTO HASTA (NO, PNO, ADI, SOYADI, TARIHI) "
                                                       "VALUES (%1, %2, '%3', '%4', '2026-01-0%1T09:00:00');")
                                            .arg(no)
                                            .arg(pno)
                                            .arg(name, surname));
    }

    void addExamination(int pno, const QString& name, const QString& surname, const QString& date) const
    {
        // An empty date is stored as SQL NULL and any other date as a quoted string, so a test can
        // leave TARIH unset.
        run(QStringLiteral("YAPGEREK.DB"),
            QStringLiteral("INSERT INTO YAPGEREK (PNO, ADI, SOYADI, TARIH) VALUES (%1, '%2', '%3', %4);")
                .arg(pno)
                .arg(name, surname,
                     date.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + date + QLatin1Char('\'')));
    }

    // The table is the file name before its first dot, so count("HASTA.DB", "PNO = 101") runs
    // SELECT COUNT(*) FROM HASTA WHERE PNO = 101. The result is -1 when the query yields no row.
    int count(const QString& file, const QString& where = QString()) const
    {
        sqlite3* db = nullptr;
        sqlite3_open(dataPath(file).toUtf8().constData(), &db);
        sqlite3_stmt* stmt = nullptr;
        const QString table = file.section(QLatin1Char('.'), 0, 0);
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1%2")
                                .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        const int result = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return result;
    }

private:
    QTemporaryDir m_dir;
};

// The page's child of that type and name; a missing one ends the test run at once.
template <class W> W* child(const QObject& page, const char* name)
{
    // findChild searches all descendants, not only direct children, and qFatal stops the whole
    // program instead of failing one test.
    W* w = page.findChild<W*>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// The current record's value of a field, as text.
inline QString field(velorin::db::Table* table, const char* name)
{
    return table->fieldByName(QLatin1String(name))->asString();
}
