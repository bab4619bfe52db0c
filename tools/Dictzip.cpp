// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "Dictzip.h"

#include "ToolError.h"

#include <QFile>
#include <algorithm>
#include <vector>
#include <zlib.h>

namespace velorin::tools {

namespace {

constexpr unsigned char kFlagHeaderCrc = 0x02;
constexpr unsigned char kFlagExtra = 0x04;
constexpr unsigned char kFlagName = 0x08;
constexpr unsigned char kFlagComment = 0x10;
// Deflate cannot expand a byte of input into more than about 1032 bytes of output.
constexpr std::size_t kMaxDeflateRatio = 1032;

quint16 le16(const QByteArray& data, qsizetype at)
{
    return quint16(static_cast<unsigned char>(data[at]) | (static_cast<unsigned char>(data[at + 1]) << 8));
}

quint32 le32(const QByteArray& data, qsizetype at)
{
    return quint32(le16(data, at)) | (quint32(le16(data, at + 2)) << 16);
}

// Inflates raw deflate data; a chunk may end with a full flush instead of a final block.
bool inflateRaw(const char* input, std::size_t size, QByteArray& out, std::size_t expected)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    const qsizetype start = out.size();
    out.resize(start + qsizetype(expected));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input));
    stream.avail_in = uInt(size);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + start);
    stream.avail_out = uInt(expected);
    int rc = Z_OK;
    while (rc == Z_OK && stream.avail_in > 0 && stream.avail_out > 0)
        rc = inflate(&stream, Z_SYNC_FLUSH);
    const bool ok = (rc == Z_OK || rc == Z_STREAM_END) && stream.avail_out == 0;
    inflateEnd(&stream);
    return ok;
}

QByteArray inflateWhole(const QByteArray& file, const QString& path)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw ToolError(QStringLiteral("%1: cannot start decompression").arg(path));
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.constData()));
    stream.avail_in = uInt(file.size());
    int rc = Z_OK;
    char buffer[1 << 16];
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        if (rc == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    if (rc != Z_STREAM_END)
        throw ToolError(QStringLiteral("%1: the compressed data is damaged or cut short").arg(path));
    return out;
}

} // namespace

Dictzip::Dictzip(const QString& path) : m_path(path)
{
    QFile file(path);
    if (!file.exists())
        throw ToolError(QStringLiteral("%1: no such file").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ToolError(QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString()));
    m_data = file.readAll();
    const QByteArray& data = m_data;
    if (data.size() < 18 || static_cast<unsigned char>(data[0]) != 0x1f ||
        static_cast<unsigned char>(data[1]) != 0x8b || data[2] != 8)
        throw ToolError(QStringLiteral("%1: not a dictzip (gzip) file").arg(path));
    const auto flags = static_cast<unsigned char>(data[3]);
    qsizetype at = 10;
    const auto malformed = [&path] {
        return ToolError(QStringLiteral("%1: malformed gzip header").arg(path));
    };
    if (flags & kFlagExtra) {
        if (at + 2 > data.size())
            throw malformed();
        const quint16 extraLength = le16(data, at);
        at += 2;
        const qsizetype extraEnd = at + extraLength;
        if (extraEnd > data.size())
            throw malformed();
        while (at + 4 <= extraEnd) {
            const char id1 = data[at];
            const char id2 = data[at + 1];
            const quint16 length = le16(data, at + 2);
            const qsizetype body = at + 4;
            if (body + length > extraEnd)
                throw malformed();
            if (id1 == 'R' && id2 == 'A' && length >= 6) {
                const quint16 version = le16(data, body);
                m_chunkLength = le16(data, body + 2);
                const quint16 count = le16(data, body + 4);
                if (version != 1 || 6 + 2 * qsizetype(count) > length || m_chunkLength == 0)
                    throw ToolError(QStringLiteral("%1: malformed dictzip chunk table").arg(path));
                for (quint16 i = 0; i < count; ++i)
                    m_chunkSize.push_back(le16(data, body + 6 + 2 * i));
            }
            at = body + length;
        }
        at = extraEnd;
    }
    for (const unsigned char flag : {kFlagName, kFlagComment}) {
        if (flags & flag) {
            const qsizetype end = data.indexOf('\0', at);
            if (end < 0)
                throw malformed();
            at = end + 1;
        }
    }
    if (flags & kFlagHeaderCrc)
        at += 2;
    m_crc = le32(data, data.size() - 8);
    m_size = le32(data, data.size() - 4);
    if (m_chunkSize.empty())
        return;
    // The trailer and the chunk table are only claims: check them against each other and
    // against the bytes really there before sizing anything by them.
    std::size_t compressed = 0;
    for (const quint16 size : m_chunkSize)
        compressed += size;
    const std::size_t chunks = m_chunkSize.size();
    if (at + qsizetype(compressed) > data.size() - 8)
        throw ToolError(
            QStringLiteral("%1: the file is cut short (its chunks need %2 bytes)").arg(path).arg(compressed));
    if (std::size_t(m_size) > chunks * m_chunkLength || std::size_t(m_size) <= (chunks - 1) * m_chunkLength ||
        std::size_t(m_size) > compressed * kMaxDeflateRatio)
        throw ToolError(QStringLiteral("%1: the sizes in the file do not agree").arg(path));
    for (std::size_t i = 0; i < m_chunkSize.size(); ++i) {
        m_chunkStart.push_back(at);
        at += m_chunkSize[i];
        if (at > data.size() - 8)
            throw ToolError(QStringLiteral("%1: the file is cut short (chunk %2 of %3)")
                                .arg(path)
                                .arg(i + 1)
                                .arg(m_chunkSize.size()));
    }
    if (m_size < quint64(m_chunkLength) * (m_chunkSize.size() - 1))
        throw ToolError(QStringLiteral("%1: the sizes in the file do not agree").arg(path));
}

const QByteArray& Dictzip::chunk(std::size_t index)
{
    const auto found =
        std::find_if(m_cache.begin(), m_cache.end(), [index](const Cached& c) { return c.index == index; });
    if (found != m_cache.end()) {
        std::rotate(found, found + 1, m_cache.end());
        return m_cache.back().text;
    }
    const bool lastChunk = index + 1 == m_chunkSize.size();
    const std::size_t expected =
        lastChunk ? std::size_t(m_size - quint64(m_chunkLength) * index) : std::size_t(m_chunkLength);
    QByteArray text;
    if (!inflateRaw(m_data.constData() + m_chunkStart[index], m_chunkSize[index], text, expected))
        throw ToolError(QStringLiteral("%1: chunk %2 of %3 is damaged")
                            .arg(m_path)
                            .arg(index + 1)
                            .arg(m_chunkSize.size()));
    if (m_cache.size() >= kCachedChunks)
        m_cache.erase(m_cache.begin());
    m_cache.push_back({index, std::move(text)});
    return m_cache.back().text;
}

QByteArray Dictzip::read(quint64 offset, quint64 length)
{
    if (offset + length > m_size || offset + length < offset)
        throw ToolError(QStringLiteral("%1: bytes %2 to %3 lie beyond its end")
                            .arg(m_path)
                            .arg(offset)
                            .arg(offset + length));
    if (m_chunkSize.empty()) {
        if (!m_wholeRead) {
            m_whole = inflateWhole(m_data, m_path);
            m_wholeRead = true;
            if (quint64(m_whole.size()) < offset + length)
                throw ToolError(QStringLiteral("%1: the sizes in the file do not agree").arg(m_path));
        }
        return m_whole.mid(qsizetype(offset), qsizetype(length));
    }
    QByteArray out;
    out.reserve(qsizetype(length));
    while (length > 0) {
        const std::size_t index = std::size_t(offset / m_chunkLength);
        const quint64 within = offset % m_chunkLength;
        const QByteArray& piece = chunk(index);
        const quint64 take = std::min<quint64>(length, quint64(piece.size()) - within);
        out.append(piece.constData() + within, qsizetype(take));
        offset += take;
        length -= take;
    }
    return out;
}

void Dictzip::verify()
{
    quint32 crc = 0;
    if (m_chunkSize.empty()) {
        if (!m_wholeRead) {
            m_whole = inflateWhole(m_data, m_path);
            m_wholeRead = true;
        }
        crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(m_whole.constData()), uInt(m_whole.size())));
    } else {
        crc = quint32(crc32(0L, nullptr, 0));
        for (std::size_t i = 0; i < m_chunkSize.size(); ++i) {
            const QByteArray& text = chunk(i);
            crc = quint32(crc32(crc, reinterpret_cast<const Bytef*>(text.constData()), uInt(text.size())));
        }
    }
    if (crc != m_crc)
        throw ToolError(QStringLiteral("%1: checksum mismatch, the data is damaged").arg(m_path));
}

QByteArray Dictzip::readAll(const QString& path)
{
    Dictzip file(path);
    if (file.m_chunkSize.empty())
        return inflateWhole(file.m_data, path);
    QByteArray out;
    out.reserve(qsizetype(file.m_size));
    for (std::size_t i = 0; i < file.m_chunkSize.size(); ++i)
        out.append(file.chunk(i));
    const auto crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size())));
    if (crc != file.m_crc)
        throw ToolError(QStringLiteral("%1: checksum mismatch, the data is damaged").arg(path));
    return out;
}

} // namespace velorin::tools
