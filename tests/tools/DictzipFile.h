// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTest>
#include <zlib.h>

// Builds dictd `.dict.dz` files for the tool's tests.
namespace velorin::tests {

inline QByteArray dictdNumber(quint64 value)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray text;
    do {
        text.prepend(alphabet[value % 64]);
        value /= 64;
    } while (value > 0);
    return text;
}

inline void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

inline void put32(QByteArray& out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

// A dictzip file as dictzip writes it: one deflate stream fully flushed every chunkLength
// bytes, with the compressed size of each chunk in the RA extra field.
inline QByteArray dictzip(const QByteArray& text, int chunkLength)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray body;
    QList<quint16> sizes;
    for (int at = 0; at < text.size(); at += chunkLength) {
        const QByteArray chunk = text.mid(at, chunkLength);
        QByteArray out(chunkLength * 2 + 64, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.constData()));
        stream.avail_in = uInt(chunk.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, at + chunkLength >= text.size() ? Z_FINISH : Z_FULL_FLUSH);
        const int produced = out.size() - int(stream.avail_out);
        sizes << quint16(produced);
        body.append(out.constData(), produced);
    }
    deflateEnd(&stream);
    QByteArray file("\x1f\x8b\x08\x04", 4);
    file.append(QByteArray(6, '\0'));
    QByteArray ra;
    put16(ra, 1);
    put16(ra, quint16(chunkLength));
    put16(ra, quint16(sizes.size()));
    for (quint16 s : sizes)
        put16(ra, s);
    put16(file, quint16(ra.size() + 4));
    file.append("RA");
    put16(file, quint16(ra.size()));
    file.append(ra);
    file.append(body);
    put32(file, quint32(crc32(0, reinterpret_cast<const Bytef*>(text.constData()), uInt(text.size()))));
    put32(file, quint32(text.size()));
    return file;
}

struct Dictionary
{
    QByteArray index;
    QByteArray text;
};

// A dictd index and text holding `entries` (headword, text) in their order.
inline Dictionary dictionary(const QList<QPair<QByteArray, QByteArray>>& entries)
{
    Dictionary d;
    for (const auto& entry : entries) {
        const auto offset = quint64(d.text.size());
        d.text += entry.second;
        d.index += entry.first + '\t' + dictdNumber(offset) + '\t' +
                   dictdNumber(quint64(entry.second.size())) + '\n';
    }
    return d;
}

inline Dictionary sample()
{
    Dictionary d = dictionary({
        {"00databaseshort", "00-database-short\n   Test dictionary\n"},
        {"00databaseurl", "00-database-url\n   http://example.org\n"},
        {"a", "a /ˈa/\n1. at, to\n2. in\n"},
        {"año", "año\nyear\n"},
        {"casa", "casa /kˈasa/\nhouse, home\n"},
        {"casa", "casa\nfirm, company\n"},
        {"señor mío", "señor mío\nmy lord\n"},
    });
    // Pad so that the entries spread over many chunks.
    d.text += QByteArray(300, ' ');
    return d;
}

inline void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The sample dictionary as t.index and t.dict.dz in `folder`, its text in chunks of
// `chunkLength` bytes.
inline void writeSampleDictd(const QString& folder, int chunkLength = 16)
{
    const Dictionary d = sample();
    writeFile(folder + QStringLiteral("/t.index"), d.index);
    writeFile(folder + QStringLiteral("/t.dict.dz"), dictzip(d.text, chunkLength));
}

} // namespace velorin::tests
