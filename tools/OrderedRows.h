// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <vector>

namespace velorin::tools {

// Texts that arrive in one order and are wanted in another known beforehand: each text's place
// among n. They wait in unnamed temporary files, one for each range of places, and come back
// range by range in the order of their places, so that memory holds one range at a time and a
// table receives its records one after the other, as it writes them fastest.
class OrderedRows
{
public:
    // `sizes` gives, for each place, about how many bytes its text will take, to make ranges
    // of like size. The files lie in `folder` and vanish with this object, also when the
    // process ends another way.
    OrderedRows(const QString& folder, const std::vector<qint64>& sizes);
    ~OrderedRows();
    OrderedRows(const OrderedRows&) = delete;
    OrderedRows& operator=(const OrderedRows&) = delete;

    void add(std::size_t place, QByteArrayView text);
    // Calls `take` for every place with its text, in the order of places; a place never
    // added comes with an empty text.
    void replay(const std::function<void(std::size_t place, QByteArrayView text)>& take);

private:
    struct Range
    {
        std::size_t first = 0;
        int file = -1;
        QByteArray pending;
    };
    void flush(Range& range);
    [[noreturn]] void fail(const QString& what) const;

    QString m_folder;
    std::size_t m_count = 0;
    std::vector<Range> m_ranges;
};

} // namespace velorin::tools
