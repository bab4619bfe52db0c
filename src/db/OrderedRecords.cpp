// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "OrderedRecords.h"

#include "runtime/DictionaryOrder.h"

namespace velorin::db {

std::optional<OrderedRecords::Range> OrderedRecords::prefixRange(const UpperPrefix& prefix)
{
    const QStringView text = prefix.text();
    const std::size_t n = size();
    // The first record not below the text: where those beginning with it start, if any do.
    std::size_t low = 0;
    std::size_t high = n;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const QString* value = this->value(middle);
        if (!value)
            return std::nullopt;
        if (DictionaryOrder::compareWithUpper(*value, text) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    const std::size_t begin = low;
    // From there, the first record that does not begin with it.
    high = n;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const QString* value = this->value(middle);
        if (!value)
            return std::nullopt;
        if (prefix.begins(*value))
            low = middle + 1;
        else
            high = middle;
    }
    const std::size_t end = low;
    // Both searches took the order on trust; the records just outside the range must agree.
    if (begin > 0) {
        const QString* before = value(begin - 1);
        if (!before || prefix.begins(*before) || DictionaryOrder::compareWithUpper(*before, text) >= 0)
            return std::nullopt;
    }
    if (end < n) {
        const QString* after = value(end);
        if (!after || prefix.begins(*after) || DictionaryOrder::compareWithUpper(*after, text) < 0)
            return std::nullopt;
    }
    if (end > begin) {
        const QString* first = value(begin);
        if (!first || !prefix.begins(*first))
            return std::nullopt;
    }
    return Range{begin, end};
}

} // namespace velorin::db
