// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "db/DataSource.h"
#include "db/Table.h"

#include <QString>
#include <memory>
#include <tuple>

// The patient and examination tables linked as the examination page links them: YAPGEREK.DB
// a detail of HASTA.DB on PNO through index pn1. Any fixture with setUp(table, tableName)
// gives the tables their alias, so the same cases run on every storage. Not opened here; either
// table may be destroyed before the other.
struct LinkedClinicTables
{
    std::unique_ptr<velorin::db::Table> patients = std::make_unique<velorin::db::Table>();
    velorin::db::DataSource patientSource;
    std::unique_ptr<velorin::db::Table> exams = std::make_unique<velorin::db::Table>();

    template <typename Fixture> explicit LinkedClinicTables(const Fixture& fx)
    {
        fx.setUp(*patients, QStringLiteral("HASTA.DB"));
        patientSource.setDataSet(patients.get());
        fx.setUp(*exams, QStringLiteral("YAPGEREK.DB"));
        exams->setIndexName(QStringLiteral("pn1"));
        exams->setMasterSource(&patientSource);
        exams->setMasterFields(QStringLiteral("PNO"));
    }

    void open()
    {
        patients->open();
        exams->open();
    }

    // Both tables, opened: patients, examinations.
    std::tuple<velorin::db::Table&, velorin::db::Table&> opened()
    {
        open();
        return {*patients, *exams};
    }
};
