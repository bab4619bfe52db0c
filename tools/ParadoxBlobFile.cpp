// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ParadoxBlobFile.h"

#include "ToolError.h"

#include <QFileInfo>

namespace velorin::tools {

namespace {

// The pointer is the last ten bytes of a field: a 4-byte offset and a 4-byte size are read from
// it, the last two bytes are not.
constexpr int kPointerSize = 10;
constexpr qint64 kBlockSize = 4096;
// A block that holds one value, and a block shared by up to 64 small values.
constexpr unsigned char kSingleBlock = 2;
constexpr unsigned char kSharedBlock = 3;
// In a shared block the value index starts at byte 12, five bytes per value.
constexpr int kSharedIndexStart = 12;
constexpr int kSharedIndexEntrySize = 5;
constexpr int kSingleHeaderSize = 9;

quint32 le32(const unsigned char* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

} // namespace

ParadoxBlobFile::ParadoxBlobFile(const QString& path) : m_path(path)
{
    // A missing file is no error until read() needs it, since empty values and values held in the
    // record never touch it.
    if (QFileInfo::exists(path))
        m_file = std::make_unique<SourceFile>(path);
}

void ParadoxBlobFile::fail(const QString& what) const
{
    throw ToolError(QStringLiteral("%1: %2").arg(m_path, what));
}

QByteArray ParadoxBlobFile::read(qint64 offset, qint64 size)
{
    if (!m_file)
        fail(QStringLiteral("no such file; the table's memo and blob values are kept in it"));
    // Written as size > size - offset so that the test itself cannot overflow.
    if (offset < 0 || size < 0 || offset > m_file->size() || size > m_file->size() - offset)
        fail(QStringLiteral("a value lies beyond the end of the file (cut short?)"));
    return m_file->read(offset, size);
}

QByteArray ParadoxBlobFile::value(const char* field, int fieldSize)
{
    if (fieldSize < kPointerSize)
        fail(QStringLiteral("a memo or blob field of %1 bytes is too small for its pointer").arg(fieldSize));
    // The bytes before the pointer hold the start of the value; offset 0 means the whole value
    // lies there.
    const int leading = fieldSize - kPointerSize;
    const auto* pointer = reinterpret_cast<const unsigned char*>(field + leading);
    const quint32 offset = le32(pointer);
    const quint32 size = le32(pointer + 4);
    if (size == 0)
        return {};
    if (offset == 0) {
        if (size > quint32(leading))
            fail(
                QStringLiteral("a value of %1 bytes is said to be in a record of %2").arg(size).arg(leading));
        return QByteArray(field, qsizetype(size));
    }
    // The offset's high 24 bits give the block, its low byte the value within it: 0x00012305 means
    // block 0x12300, value 5.
    const qint64 block = qint64(offset & 0xffffff00u);
    const unsigned index = offset & 0xffu;
    const QByteArray header = read(block, kSingleHeaderSize);
    const auto type = static_cast<unsigned char>(header[0]);
    // Index 0xff marks a block holding one value, whose length at bytes 3 to 6 of the header must
    // equal the record's size.
    if (index == 0xff) {
        if (type != kSingleBlock)
            fail(QStringLiteral("the block at %1 is not a value's block").arg(block));
        if (le32(reinterpret_cast<const unsigned char*>(header.constData()) + 3) != size)
            fail(QStringLiteral("the value at %1 is not as long as its record says").arg(block));
        return read(block + kSingleHeaderSize, size);
    }
    if (type != kSharedBlock || index >= 64)
        fail(QStringLiteral("the block at %1 holds no value number %2").arg(block).arg(index));
    const QByteArray entry =
        read(block + kSharedIndexStart + index * kSharedIndexEntrySize, kSharedIndexEntrySize);
    // An index entry's first byte counts 16-byte units from the block's start, so 0 would point at
    // the block's own header.
    const qint64 start = qint64(static_cast<unsigned char>(entry[0])) * 16;
    // The value must end within its 4096-byte block.
    if (start == 0 || start + qint64(size) > kBlockSize)
        fail(QStringLiteral("the value number %1 of the block at %2 lies outside it").arg(index).arg(block));
    return read(block + start, size);
}

} // namespace velorin::tools
