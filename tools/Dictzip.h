// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace velorin::tools {

// A dictd `.dict.dz` file: gzip whose extra field "RA" lists the compressed size of every
// chunk; each chunk inflates on its own, so a stretch of the text can be read without the
// rest. A plain gzip file without that field is inflated whole when first read.
class Dictzip
{
public:
    static constexpr std::size_t kCachedChunks = 8;
    // Reads the header and keeps the compressed data; ToolError naming the file when it is
    // missing or malformed.
    explicit Dictzip(const QString& path);

    // Bytes [offset, offset + length) of the uncompressed text; ToolError when they lie
    // beyond its end or a chunk is damaged.
    QByteArray read(quint64 offset, quint64 length);
    quint64 size() const { return m_size; }
    // Inflates every chunk once, holding one at a time, and checks the text's checksum;
    // ToolError when it is damaged.
    void verify();

    // The whole uncompressed text, its checksum verified.
    static QByteArray readAll(const QString& path);

private:
    const QByteArray& chunk(std::size_t index);

    QString m_path;
    QByteArray m_data;
    std::vector<qsizetype> m_chunkStart;
    std::vector<quint16> m_chunkSize;
    quint16 m_chunkLength = 0;
    quint64 m_size = 0;
    quint32 m_crc = 0;
    QByteArray m_whole;
    bool m_wholeRead = false;
    // Recently inflated chunks, most recent last: index entries jump about the text.
    struct Cached
    {
        std::size_t index;
        QByteArray text;
    };
    std::vector<Cached> m_cache;
};

} // namespace velorin::tools
