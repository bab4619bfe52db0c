// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "BackgroundJob.h"
#include "TableStorage.h"

#include <functional>
#include <memory>
#include <vector>

namespace velorin::db {

// The check that the records of a table read through their order (OrderedRecords) really
// stand in it, made once after the table opened, on a thread of its own over a second storage
// (TableStorage::openAnother): record ids run 1..n in turn, n as many as the order promised,
// and each value is not below the one before (DictionaryOrder). broken() runs on the thread of
// `context` when they do not; a check that cannot read the file gives no verdict.
class OrderCheck
{
public:
    OrderCheck(QObject* context, std::unique_ptr<TableStorage> storage, std::vector<FieldDefinition> fields,
               int field, std::size_t records, std::function<void()> broken);

private:
    struct Verdict
    {
        bool broken = false;
    };
    std::shared_ptr<Verdict> m_verdict;
    BackgroundJob m_job;
};

} // namespace velorin::db
