// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "OrderedRows.h"

#include "ToolError.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace velorin::tools {

namespace {

// About how much of the texts memory holds at once, and how many files there are at most.
constexpr qint64 kRangeBytes = 2 << 20;
// The number of ranges is capped, so with large totals each range grows instead.
constexpr std::size_t kMaxRanges = 256;
// Texts collect in memory up to about 16 KiB per range before they are written to its file.
constexpr qsizetype kPendingBytes = 16 << 10;

// Written raw before each text and read back by the same process with the same layout.
struct Header
{
    quint64 place;
    quint64 size;
};

} // namespace

OrderedRows::OrderedRows(const QString& folder, const std::vector<qint64>& sizes)
    : m_folder(folder), m_count(sizes.size())
{
    qint64 total = 0;
    for (const qint64 size : sizes)
        total += size;
    // At least kRangeBytes per range, or enough that there are about kMaxRanges ranges: a total of
    // 1073741824 bytes gives 4194305 bytes per range.
    const qint64 perRange = std::max(kRangeBytes, total / qint64(kMaxRanges) + 1);
    qint64 filled = 0;
    for (std::size_t place = 0; place < sizes.size(); ++place) {
        // A range starts wherever the next place would overfill the current one, so ranges hold
        // consecutive places and are sorted by `first`, which add() relies on; a single text
        // larger than perRange gets a range of its own.
        if (m_ranges.empty() || filled + sizes[place] > perRange) {
            m_ranges.emplace_back();
            m_ranges.back().first = place;
            filled = 0;
        }
        filled += sizes[place];
    }
    const QByteArray path = QFile::encodeName(folder);
    for (Range& range : m_ranges) {
        // O_TMPFILE makes a file with no name in `folder`, gone once its descriptor closes, even
        // if the process is killed.
        range.file = ::open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (range.file < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            // A file system without unnamed files: a named one, whose name goes at once.
            QByteArray name = path + "/.velorin-db-XXXXXX";
            range.file = mkostemp(name.data(), O_CLOEXEC);
            if (range.file >= 0)
                ::unlink(name.constData());
        }
        if (range.file < 0)
            fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
}

OrderedRows::~OrderedRows()
{
    for (const Range& range : m_ranges)
        if (range.file >= 0)
            ::close(range.file);
}

void OrderedRows::fail(const QString& what) const
{
    throw ToolError(
        QStringLiteral("%1: cannot hold the records while they are put in order: %2").arg(m_folder, what));
}

void OrderedRows::flush(Range& range)
{
    const char* data = range.pending.constData();
    qsizetype left = range.pending.size();
    while (left > 0) {
        // Partial writes and EINTR are retried; a write that stores nothing is reported as ENOSPC.
        const ssize_t written = ::write(range.file, data, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail(QString::fromLocal8Bit(std::strerror(written < 0 ? errno : ENOSPC)));
        data += written;
        left -= written;
    }
    range.pending.clear();
}

void OrderedRows::add(std::size_t place, QByteArrayView text)
{
    // The first range whose `first` exceeds `place`; the range before it holds the place, and
    // range 0 starts at place 0, so it always exists.
    const auto after = std::upper_bound(m_ranges.begin(), m_ranges.end(), place,
                                        [](std::size_t p, const Range& range) { return p < range.first; });
    Range& range = *(after - 1);
    const Header header{place, quint64(text.size())};
    range.pending.append(reinterpret_cast<const char*>(&header), sizeof header);
    range.pending.append(text.data(), text.size());
    if (range.pending.size() >= kPendingBytes)
        flush(range);
}

void OrderedRows::replay(const std::function<void(std::size_t, QByteArrayView)>& take)
{
    for (std::size_t r = 0; r < m_ranges.size(); ++r) {
        Range& range = m_ranges[r];
        // Pending bytes go to the file first, so it holds every text added to this range.
        flush(range);
        const off_t size = ::lseek(range.file, 0, SEEK_END);
        if (size < 0)
            fail(QString::fromLocal8Bit(std::strerror(errno)));
        QByteArray data(qsizetype(size), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < data.size()) {
            // pread reads at explicit offsets, so the file position left by the writes does not
            // matter.
            const ssize_t got =
                ::pread(range.file, data.data() + done, std::size_t(data.size() - done), done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                fail(QString::fromLocal8Bit(std::strerror(got < 0 ? errno : EIO)));
            done += got;
        }
        ::close(range.file);
        // Marked closed so the destructor does not close it again.
        range.file = -1;
        // Where each place's text lies in this range.
        const std::size_t first = range.first;
        const std::size_t count = (r + 1 < m_ranges.size() ? m_ranges[r + 1].first : m_count) - first;
        // A place never added keeps {0, 0} and so gets an empty text; one added twice keeps its
        // last text, which overwrites the earlier entry.
        std::vector<std::pair<qsizetype, qsizetype>> at(count, {0, 0});
        for (qsizetype offset = 0; offset < data.size();) {
            Header header;
            std::memcpy(&header, data.constData() + offset, sizeof header);
            offset += qsizetype(sizeof header);
            at[header.place - first] = {offset, qsizetype(header.size)};
            offset += qsizetype(header.size);
        }
        // `take` gets each place in order; its view points into `data`, which is freed when the
        // loop moves to the next range.
        for (std::size_t i = 0; i < count; ++i)
            take(first + i, QByteArrayView(data.constData() + at[i].first, at[i].second));
    }
}

} // namespace velorin::tools
