// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "SourceFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace velorin::tools {

// A dictd `.dict.dz` file: gzip whose extra field "RA" lists the compressed size of every
// chunk; each chunk inflates on its own, so a stretch of the text can be read without the
// rest. A plain gzip file without that field is inflated whole when first read. Nothing is
// inflated beyond the size the file's trailer gives.
class Dictzip
{
public:
    static constexpr std::size_t kCachedChunks = 8;
    // Reads the header; ToolError naming the file when it is missing or malformed.
    explicit Dictzip(const QString& path);

    const SourceFile& file() const { return m_file; }
    // The size of the text as the trailer gives it.
    quint64 size() const { return m_size; }

    // Bytes [offset, offset + length) of the text: a view into the inflated text where they
    // lie in one chunk, else a copy in `scratch`; valid until the next call. ToolError when
    // they lie beyond the end or a chunk is damaged.
    QByteArrayView read(quint64 offset, quint64 length, QByteArray& scratch);

    // Checks the text's checksum. Chunks are checked as reads reach them in order, so a
    // reader that goes from start to end inflates each chunk once; the chunks that no read
    // reached are inflated here, one at a time. ToolError when the text is damaged.
    void verify();

    // The whole text, its checksum verified.
    QByteArray readAll();

private:
    const QByteArray& chunk(std::size_t index);
    QByteArray inflateChunk(std::size_t index) const;
    void checkUpTo(std::size_t index);
    const QByteArray& whole();

    SourceFile m_file;
    std::vector<qint64> m_chunkStart;
    std::vector<quint16> m_chunkSize;
    quint16 m_chunkLength = 0;
    quint64 m_size = 0;
    quint32 m_crc = 0;
    // The checksum of the chunks before m_checkedChunks.
    quint32 m_runningCrc = 0;
    std::size_t m_checkedChunks = 0;
    QByteArray m_whole;
    bool m_wholeRead = false;
    // Recently inflated chunks, most recent last: index entries may jump about the text.
    struct Cached
    {
        std::size_t index;
        QByteArray text;
    };
    std::vector<Cached> m_cache;
};

} // namespace velorin::tools
