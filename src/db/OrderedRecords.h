// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "UpperPrefix.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace velorin::db {

// The records of a table that stand in dictionary order (DictionaryOrder) of one field, read
// one at a time from their storage instead of being held: a dictionary file velorin-db wrote and
// marked (DictionaryMark). Records are counted from 0 in that order; record p is the one whose
// id (row id) is p + 1.
//
// The order is the file's promise, which an edit made by other means can break. Every read here
// that shows it broken (a record missing, a search whose ends disagree) answers "broken" rather
// than a wrong record, and the table then stops relying on the order.
class OrderedRecords
{
public:
    struct Range
    {
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    virtual ~OrderedRecords() = default;

    // The field in order and the number of records.
    virtual int field() const = 0;
    virtual std::size_t size() const = 0;
    // The field's value of record p as text (empty for an empty field); null when the storage
    // has no such record. Valid until the next call. EDatabaseError when it cannot be read.
    virtual const QString* value(std::size_t record) = 0;

    // The records whose value, upper-cased, begins with the (not empty) prefix: a binary search
    // reading about 2·log₂(n) values. None when what it read breaks the order.
    std::optional<Range> prefixRange(const UpperPrefix& prefix);
};

} // namespace velorin::db
