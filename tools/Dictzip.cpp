// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "Dictzip.h"

#include "ToolError.h"

#include <algorithm>
#include <utility>
#include <vector>
#include <zlib.h>

namespace velorin::tools {

namespace {

// gzip header flag bits, as the gzip format defines them: header CRC, extra field, file name and
// comment.
constexpr unsigned char kFlagHeaderCrc = 0x02;
constexpr unsigned char kFlagExtra = 0x04;
constexpr unsigned char kFlagName = 0x08;
constexpr unsigned char kFlagComment = 0x10;
// Deflate cannot expand a byte of input into more than about 1032 bytes of output.
constexpr std::size_t kMaxDeflateRatio = 1032;
// A gzip header: ten bytes, the extra field (at most 64 KiB) and room for a name and a comment.
constexpr qint64 kMaxHeaderSize = 1 << 17;

// Little-endian; the caller must make sure both bytes lie inside `data`.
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
    // Negative window bits select raw deflate, since a chunk's bytes start mid-stream with no gzip
    // header of their own.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    const qsizetype start = out.size();
    // The output is sized to exactly `expected`, so a chunk can never write more than its share of
    // the text.
    out.resize(start + qsizetype(expected));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input));
    stream.avail_in = uInt(size);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + start);
    stream.avail_out = uInt(expected);
    int rc = Z_OK;
    // Z_SYNC_FLUSH lets inflate hand over everything up to a flush point; the loop ends when the
    // input is used up, the output is full, or inflate reports an end or an error.
    while (rc == Z_OK && stream.avail_in > 0 && stream.avail_out > 0)
        rc = inflate(&stream, Z_SYNC_FLUSH);
    // Z_OK counts as success because a chunk that ends with a full flush never reaches a final
    // block; in every case the chunk must fill `expected` exactly, so a short chunk fails.
    const bool ok = (rc == Z_OK || rc == Z_STREAM_END) && stream.avail_out == 0;
    inflateEnd(&stream);
    return ok;
}

// Inflates a whole gzip stream, which must give exactly `expected` bytes: inflating stops
// once it would give more.
QByteArray inflateWhole(QByteArrayView file, const QString& path, quint64 expected)
{
    z_stream stream{};
    // 16 + MAX_WBITS makes zlib read the gzip header and trailer itself, including checking the
    // trailer's CRC.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw ToolError(QStringLiteral("%1: cannot start decompression").arg(path));
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data()));
    stream.avail_in = uInt(file.size());
    int rc = Z_OK;
    char buffer[1 << 16];
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        const auto produced = qsizetype(sizeof buffer - stream.avail_out);
        // The limit is checked before appending, so `out` never holds more than `expected` bytes
        // however far the stream would inflate.
        if (quint64(out.size()) + quint64(produced) > expected) {
            inflateEnd(&stream);
            throw ToolError(QStringLiteral("%1: the sizes in the file do not agree").arg(path));
        }
        out.append(buffer, produced);
        // With no input left and no progress the stream was cut short; breaking here avoids an
        // endless loop, and the Z_STREAM_END check below reports it.
        if (rc == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    if (rc != Z_STREAM_END)
        throw ToolError(QStringLiteral("%1: the compressed data is damaged or cut short").arg(path));
    if (quint64(out.size()) != expected)
        throw ToolError(QStringLiteral("%1: the sizes in the file do not agree").arg(path));
    return out;
}

// Continues a CRC-32 from `crc`, so chunks fed in order give the checksum of the whole text.
quint32 crcOf(const QByteArray& text, quint32 crc)
{
    return quint32(crc32(crc, reinterpret_cast<const Bytef*>(text.constData()), uInt(text.size())));
}

} // namespace

Dictzip::Dictzip(const QString& path) : m_file(path)
{
    const qint64 fileSize = m_file.size();
    // 18 bytes is the smallest gzip file: a 10-byte header and an 8-byte trailer.
    if (fileSize < 18)
        throw ToolError(QStringLiteral("%1: not a dictzip (gzip) file").arg(path));
    // The header holds the chunk table (at most 64 KiB) and a name and a comment; chunks are
    // read from the file as they are needed.
    const QByteArray data = m_file.read(0, std::min(fileSize, kMaxHeaderSize));
    // Two magic bytes and compression method 8, deflate.
    if (static_cast<unsigned char>(data[0]) != 0x1f || static_cast<unsigned char>(data[1]) != 0x8b ||
        data[2] != 8)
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
        // Each subfield has a two-byte id, a two-byte body length and the body; one whose body
        // runs past the extra field is rejected.
        while (at + 4 <= extraEnd) {
            const char id1 = data[at];
            const char id2 = data[at + 1];
            const quint16 length = le16(data, at + 2);
            const qsizetype body = at + 4;
            if (body + length > extraEnd)
                throw malformed();
            // The "RA" body holds a version, the inflated length of each chunk but the last, the
            // chunk count and then one compressed size per chunk.
            if (id1 == 'R' && id2 == 'A' && length >= 6) {
                const quint16 version = le16(data, body);
                m_chunkLength = le16(data, body + 2);
                const quint16 count = le16(data, body + 4);
                // The count must fit in the body, and a zero chunk length is refused because
                // read() divides by it.
                if (version != 1 || 6 + 2 * qsizetype(count) > length || m_chunkLength == 0)
                    throw ToolError(QStringLiteral("%1: malformed dictzip chunk table").arg(path));
                for (quint16 i = 0; i < count; ++i)
                    m_chunkSize.push_back(le16(data, body + 6 + 2 * i));
            }
            at = body + length;
        }
        at = extraEnd;
    }
    // Name and comment end in a zero byte, searched for only in the bytes read above, so one
    // longer than kMaxHeaderSize is reported as malformed.
    for (const unsigned char flag : {kFlagName, kFlagComment}) {
        if (flags & flag) {
            const qsizetype end = data.indexOf('\0', at);
            if (end < 0)
                throw malformed();
            at = end + 1;
        }
    }
    // The header CRC is skipped, not checked.
    if (flags & kFlagHeaderCrc)
        at += 2;
    // The trailer is the text's CRC-32 and its size, both little-endian 32-bit values.
    const QByteArray trailer = m_file.read(fileSize - 8, 8);
    m_crc = le32(trailer, 0);
    m_size = le32(trailer, 4);
    // crc32 with no data gives zlib's starting value for a running checksum.
    m_runningCrc = quint32(crc32(0L, nullptr, 0));
    if (m_chunkSize.empty()) {
        // Without a chunk table only the deflate ratio bounds the trailer's size.
        if (std::size_t(m_size) > std::size_t(fileSize) * kMaxDeflateRatio)
            throw ToolError(QStringLiteral("%1: the sizes in the file do not agree").arg(path));
        return;
    }
    // The trailer and the chunk table are only claims: check them against each other and
    // against the bytes really there before sizing anything by them.
    std::size_t compressed = 0;
    for (const quint16 size : m_chunkSize)
        compressed += size;
    const std::size_t chunks = m_chunkSize.size();
    // The chunks must fit between the header and the trailer before any is read.
    if (at + qint64(compressed) > fileSize - 8)
        throw ToolError(
            QStringLiteral("%1: the file is cut short (its chunks need %2 bytes)").arg(path).arg(compressed));
    // All chunks but the last must be full and the last must hold at least one byte: with chunk
    // length 58315 and 3 chunks, m_size must lie in (116630, 174945].
    if (std::size_t(m_size) > chunks * m_chunkLength || std::size_t(m_size) <= (chunks - 1) * m_chunkLength ||
        std::size_t(m_size) > compressed * kMaxDeflateRatio)
        throw ToolError(QStringLiteral("%1: the sizes in the file do not agree").arg(path));
    for (std::size_t i = 0; i < m_chunkSize.size(); ++i) {
        m_chunkStart.push_back(at);
        at += m_chunkSize[i];
        if (at > fileSize - 8)
            throw ToolError(QStringLiteral("%1: the file is cut short (chunk %2 of %3)")
                                .arg(path)
                                .arg(i + 1)
                                .arg(m_chunkSize.size()));
    }
    if (m_size < quint64(m_chunkLength) * (m_chunkSize.size() - 1))
        throw ToolError(QStringLiteral("%1: the sizes in the file do not agree").arg(path));
}

QByteArray Dictzip::inflateChunk(std::size_t index) const
{
    // The last chunk holds the rest of the text, e.g. m_size 120000, chunk length 58315, index 2
    // gives 120000 - 116630 = 3370 bytes.
    const bool lastChunk = index + 1 == m_chunkSize.size();
    const std::size_t expected =
        lastChunk ? std::size_t(m_size - quint64(m_chunkLength) * index) : std::size_t(m_chunkLength);
    const QByteArray compressed = m_file.read(m_chunkStart[index], m_chunkSize[index]);
    QByteArray text;
    if (!inflateRaw(compressed.constData(), std::size_t(compressed.size()), text, expected))
        throw ToolError(QStringLiteral("%1: chunk %2 of %3 is damaged")
                            .arg(m_file.path())
                            .arg(index + 1)
                            .arg(m_chunkSize.size()));
    return text;
}

void Dictzip::checkUpTo(std::size_t index)
{
    // m_checkedChunks only grows, so each chunk enters the running checksum once, in order.
    for (; m_checkedChunks < index; ++m_checkedChunks)
        m_runningCrc = crcOf(inflateChunk(m_checkedChunks), m_runningCrc);
}

const QByteArray& Dictzip::chunk(std::size_t index)
{
    // A hit moves to the back, so the front is always the least recently used entry.
    const auto found =
        std::find_if(m_cache.begin(), m_cache.end(), [index](const Cached& c) { return c.index == index; });
    if (found != m_cache.end()) {
        std::rotate(found, found + 1, m_cache.end());
        return m_cache.back().text;
    }
    // Chunks that reads jump over are checked now, so that the checksum runs in order.
    checkUpTo(index);
    QByteArray text = inflateChunk(index);
    // When this chunk is the next one due, its already inflated text extends the checksum; a chunk
    // behind m_checkedChunks was counted before and adds nothing.
    if (index == m_checkedChunks) {
        m_runningCrc = crcOf(text, m_runningCrc);
        ++m_checkedChunks;
    }
    // The cache never holds more than kCachedChunks; the returned reference lasts only until the
    // next chunk() call, which may erase or move entries.
    if (m_cache.size() >= kCachedChunks)
        m_cache.erase(m_cache.begin());
    m_cache.push_back({index, std::move(text)});
    return m_cache.back().text;
}

const QByteArray& Dictzip::whole()
{
    if (!m_wholeRead) {
        m_whole = inflateWhole(m_file.readAll(), m_file.path(), m_size);
        m_wholeRead = true;
    }
    return m_whole;
}

QByteArrayView Dictzip::read(quint64 offset, quint64 length, QByteArray& scratch)
{
    // The second test catches offset + length wrapping around 64 bits.
    if (offset + length > m_size || offset + length < offset)
        throw ToolError(QStringLiteral("%1: bytes %2 to %3 lie beyond its end")
                            .arg(m_file.path())
                            .arg(offset)
                            .arg(offset + length));
    if (m_chunkSize.empty())
        return QByteArrayView(whole()).sliced(qsizetype(offset), qsizetype(length));
    // E.g. offset 60000 with chunk length 58315 lies in chunk 1, 1685 bytes in.
    const std::size_t first = std::size_t(offset / m_chunkLength);
    const quint64 within = offset % m_chunkLength;
    const QByteArray& firstChunk = chunk(first);
    if (within + length <= quint64(firstChunk.size()))
        return QByteArrayView(firstChunk).sliced(qsizetype(within), qsizetype(length));
    // The stretch crosses chunks: each piece is copied into `scratch` before chunk() is called
    // again, since that call may invalidate the last reference.
    scratch.clear();
    scratch.reserve(qsizetype(length));
    while (length > 0) {
        const std::size_t index = std::size_t(offset / m_chunkLength);
        const quint64 at = offset % m_chunkLength;
        const QByteArray& piece = chunk(index);
        // Take the rest of this chunk or the rest of the request, whichever is shorter; later
        // pieces start at 0 within their chunk.
        const quint64 take = std::min<quint64>(length, quint64(piece.size()) - at);
        scratch.append(piece.constData() + at, qsizetype(take));
        offset += take;
        length -= take;
    }
    return scratch;
}

void Dictzip::verify()
{
    quint32 crc = 0;
    if (m_chunkSize.empty()) {
        crc = crcOf(whole(), quint32(crc32(0L, nullptr, 0)));
    } else {
        checkUpTo(m_chunkSize.size());
        crc = m_runningCrc;
    }
    if (crc != m_crc)
        throw ToolError(QStringLiteral("%1: checksum mismatch, the data is damaged").arg(m_file.path()));
}

QByteArray Dictzip::readAll()
{
    // With a plain gzip file, verify() inflates the text; it is then handed out rather than kept
    // twice, and the cleared flag makes a later read inflate it again.
    if (m_chunkSize.empty()) {
        verify();
        m_wholeRead = false;
        return std::exchange(m_whole, QByteArray());
    }
    QByteArray out;
    out.reserve(qsizetype(m_size));
    quint32 crc = quint32(crc32(0L, nullptr, 0));
    // Every chunk is inflated afresh with a checksum of its own, apart from the cache and the
    // running checksum.
    for (std::size_t i = 0; i < m_chunkSize.size(); ++i) {
        const QByteArray text = inflateChunk(i);
        crc = crcOf(text, crc);
        out.append(text);
    }
    if (crc != m_crc)
        throw ToolError(QStringLiteral("%1: checksum mismatch, the data is damaged").arg(m_file.path()));
    return out;
}

} // namespace velorin::tools
