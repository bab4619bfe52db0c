// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ParadoxImporter.h"

#include "CodePage.h"
#include "ParadoxBlobFile.h"
#include "SourceFile.h"
#include "TableWriter.h"
#include "ToolError.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <cmath>
#include <memory>
#include <optional>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
// pxlib's header declares its C functions without C linkage.
extern "C" {
#include <paradox.h>
}

namespace velorin::tools {

namespace {

// Paradox dates count days from 1 January of the year 1, which is day 1721426 of the
// Julian day count.
constexpr long kJulianDayOfDayZero = 1721425;
// Timestamp fields count milliseconds, so dividing by 24 × 60 × 60 × 1000 = 86400000 gives whole
// days that share their day zero with Date fields.
constexpr double kMillisecondsPerDay = 86400000.0;
// checkFile reads this many bytes (120) of the header at once. Its furthest field, the second key
// at 0x5c, ends at 0x60, so a shorter file cannot be a table.
constexpr qint64 kMinimumHeaderSize = 0x78;
// The first key field's value when the key is kept in the second place.
constexpr quint32 kSecondKeyMark = 0xff00ff00;

// The storage class declarationOf picks for a column as it chooses its declaration.
enum class Kind
{
    Text,
    Integer,
    Number,
    DateTime,
    Memo,
    Blob
};

// One field of the record as readFields builds it. `offset` is the sum of the sizes of the fields
// before it, because a record holds its fields back to back.
struct Column
{
    QString name;
    char type = 0;
    int size = 0;
    int decimals = 0;
    int offset = 0;
    Kind kind = Kind::Text;
};

// Makes a name usable as an SQL identifier by doubling each embedded quote: a"b becomes "a""b".
QString quoted(const QString& identifier)
{
    QString text = identifier;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Used only in messages. A type code outside the list is shown as its unsigned byte value.
QString typeName(char type)
{
    switch (type) {
    case pxfAlpha:
        return QStringLiteral("Alpha");
    case pxfDate:
        return QStringLiteral("Date");
    case pxfShort:
        return QStringLiteral("Short");
    case pxfLong:
        return QStringLiteral("Long");
    case pxfCurrency:
        return QStringLiteral("Currency");
    case pxfNumber:
        return QStringLiteral("Number");
    case pxfLogical:
        return QStringLiteral("Logical");
    case pxfMemoBLOb:
        return QStringLiteral("Memo");
    case pxfBLOb:
        return QStringLiteral("BLOb");
    case pxfFmtMemoBLOb:
        return QStringLiteral("Formatted memo");
    case pxfOLE:
        return QStringLiteral("OLE");
    case pxfGraphic:
        return QStringLiteral("Graphic");
    case pxfTime:
        return QStringLiteral("Time");
    case pxfTimestamp:
        return QStringLiteral("Timestamp");
    case pxfAutoInc:
        return QStringLiteral("AutoInc");
    case pxfBCD:
        return QStringLiteral("BCD");
    case pxfBytes:
        return QStringLiteral("Bytes");
    }
    return QStringLiteral("unknown (%1)").arg(int(static_cast<unsigned char>(type)));
}

// The column's declaration; the AutoInc key's is given where the key is decided.
std::optional<QString> declarationOf(Column& column)
{
    // Sets `column.kind` as a side effect. readFields uses the result only to reject an unknown
    // type; import calls it again on a copy just for the text.
    switch (column.type) {
    case pxfAlpha:
        column.kind = Kind::Text;
        return QStringLiteral("VARCHAR(%1)").arg(column.size);
    case pxfShort:
    case pxfLong:
    case pxfAutoInc:
    case pxfLogical:
        column.kind = Kind::Integer;
        return QStringLiteral("INTEGER");
    case pxfNumber:
    case pxfCurrency:
    case pxfBCD:
        column.kind = Kind::Number;
        return QStringLiteral("DOUBLE");
    case pxfDate:
    case pxfTimestamp:
        column.kind = Kind::DateTime;
        return QStringLiteral("TIMESTAMP");
    case pxfTime:
        // The engine has no kind for a time of day alone: "HH:MM:SS" or "HH:MM:SS.mmm".
        column.kind = Kind::Text;
        // Twelve characters hold the longer form, "HH:MM:SS.mmm".
        return QStringLiteral("VARCHAR(12)");
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
        column.kind = Kind::Memo;
        return QStringLiteral("TEXT");
    case pxfBLOb:
    case pxfGraphic:
    case pxfOLE:
    case pxfBytes:
        column.kind = Kind::Blob;
        return QStringLiteral("BLOB");
    }
    // readFields turns this into an error naming the type.
    return std::nullopt;
}

// Whether a field of the column's type may have its size; a damaged header may say anything.
bool sizeFits(const Column& column)
{
    // Fixed-width types must have exactly their width; memo and blob fields must hold at least the
    // pointer.
    switch (column.type) {
    case pxfLogical:
        return column.size == 1;
    case pxfShort:
        return column.size == 2;
    case pxfLong:
    case pxfAutoInc:
    case pxfDate:
    case pxfTime:
        return column.size == 4;
    case pxfNumber:
    case pxfCurrency:
    case pxfTimestamp:
        return column.size == 8;
    case pxfBCD:
        return column.size == 17;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
    case pxfBLOb:
    case pxfGraphic:
    case pxfOLE:
        // The ten-byte pointer to the .MB, after at most 240 bytes kept in the record.
        return column.size >= 10 && column.size <= 250;
    default:
        // Alpha and Bytes fields, which take between 1 and 255 bytes.
        return column.size >= 1 && column.size <= 255;
    }
}

// An empty range counts as all zero.
bool allZero(const char* data, int size)
{
    for (int i = 0; i < size; ++i)
        if (data[i] != 0)
            return false;
    return true;
}

// A pxlib document, closed when it was opened and then freed.
struct Document
{
    // Owns the pxlib handle and the stream so that every early throw in Reader's constructor
    // releases them.
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document()
    {
        // A document must be closed before it is deleted, and only if PX_open_fp succeeded.
        if (doc && open)
            PX_close(doc);
        if (doc)
            PX_delete(doc);
        // pxlib leaves a stream it was given open.
        if (stream)
            std::fclose(stream);
    }
    pxdoc_t* get() const { return doc; }
    pxdoc_t* operator->() const { return doc; }

    pxdoc_t* doc = nullptr;
    FILE* stream = nullptr;
    // Set only after PX_open_fp succeeds, so a failed open is never closed.
    bool open = false;
};

// pxlib's own messages about the file, kept to explain a failure.
void collectError(pxdoc_t*, int type, const char* message, void* data)
{
    // Warnings are dropped. Errors go into the QStringList given to PX_new3 as user data, so later
    // failure messages can quote them.
    if (type == PX_Warning)
        return;
    auto* messages = static_cast<QStringList*>(data);
    messages->append(QString::fromLocal8Bit(message).trimmed());
}

// Opens and validates a Paradox table, then binds its records one at a time to an insert
// statement. Everything that can be checked is checked in the constructor, before anything is
// written.
class Reader
{
public:
    // Order matters: the raw file is checked before pxlib reads it, the code page before field
    // names are decoded, and the fields before the memo file is opened.
    Reader(const QString& sourcePath, const QString& encoding) : m_path(sourcePath), m_file(sourcePath)
    {
        checkFile();
        PX_boot();
        // `m_messages` is the data pointer collectError receives.
        m_doc.doc = PX_new3(collectError, nullptr, nullptr, nullptr, &m_messages);
        if (!m_doc.doc)
            fail(QStringLiteral("pxlib cannot start"));
        // pxlib opens a file by name for writing too, which a source that may only be read
        // refuses: it is given a stream on the file opened here for reading.
        const int descriptor = fcntl(m_file.descriptor(), F_DUPFD_CLOEXEC, 0);
        // The duplicate descriptor belongs to the stream once fdopen succeeds, and Document closes
        // that stream. If fdopen fails, the descriptor is closed here instead.
        m_doc.stream = descriptor < 0 ? nullptr : fdopen(descriptor, "rb");
        if (!m_doc.stream) {
            // Saved at once, because the close below may overwrite errno.
            const int error = errno;
            if (descriptor >= 0)
                ::close(descriptor);
            fail(QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
        }
        // A failure here quotes whatever pxlib reported through collectError.
        if (PX_open_fp(m_doc.get(), m_doc.stream) < 0)
            fail(QStringLiteral("not a readable Paradox table (%1)")
                     .arg(m_messages.join(QStringLiteral("; "))));
        // From here on, Document's destructor also calls PX_close.
        m_doc.open = true;
        checkHeader();
        // A header value of zero or less counts as unrecorded and falls back to 1252.
        const int headerCodePage = m_doc->px_head->px_doscodepage;
        // Tables written before code pages were recorded are Western European.
        const QString pageName =
            encoding.isEmpty() ? QString::number(headerCodePage > 0 ? headerCodePage : 1252) : encoding;
        // An error for a code page the user named is passed on as it is. One for the header's code
        // page adds a hint to give --encoding.
        try {
            m_codePage = std::make_unique<CodePage>(pageName);
        } catch (const ToolError& e) {
            if (!encoding.isEmpty())
                fail(e.message());
            fail(QStringLiteral("the header names the code page %1, which velorin-db does not know; give the "
                                "table's code page with --encoding")
                     .arg(headerCodePage));
        }
        readFields();
        // The memo file's name defaults to the table's base name plus ".MB". A directory entry
        // that matches ".mb" in any case replaces it, so "orders.mb" is found beside "orders.db"
        // on a case-sensitive file system. If several entries match, the last one listed wins.
        const QFileInfo info(m_path);
        QString blobPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".MB"));
        for (const QString& name : info.dir().entryList(QDir::Files)) {
            if (name.compare(info.completeBaseName() + QStringLiteral(".mb"), Qt::CaseInsensitive) == 0)
                blobPath = info.dir().filePath(name);
        }
        // A missing .MB does not fail here; only reading a value that needs it does.
        m_blobs = std::make_unique<ParadoxBlobFile>(blobPath);
    }

    // Every message is prefixed with the source path, e.g. "x.db: the table has no fields".
    [[noreturn]] void fail(const QString& what) const
    {
        throw ToolError(QStringLiteral("%1: %2").arg(m_path, what));
    }

    // ToolError when writing `tablePath` would replace the table or its memo file.
    void refuseAsTarget(const QString& tablePath) const
    {
        // `m_blobs->file()` is null when there is no memo file.
        SourceFile::refuseAsTarget(tablePath, {&m_file, m_blobs->file()});
    }

    const std::vector<Column>& columns() const { return m_columns; }
    int keyFields() const
    {
        // Only an indexed table has key fields; any other file type reports none.
        return m_doc->px_head->px_filetype == pxfFileTypIndexDB ? m_doc->px_head->px_primarykeyfields : 0;
    }
    // checkFile has already matched this count against the records the data blocks hold.
    int records() const { return m_doc->px_head->px_numrecords; }
    const QString& codePageName() const { return m_codePage->name(); }

    // Binds record `number`'s values to the parameters 1..n of `statement`.
    void bindRecord(int number, sqlite3_stmt* statement)
    {
        // Sized from the header on each call; readFields has checked that the columns fill exactly
        // this many bytes.
        m_record.resize(std::size_t(m_doc->px_head->px_recordsize));
        // `number` is zero-based, while messages count records from 1.
        if (!PX_get_record(m_doc.get(), number, m_record.data()))
            fail(QStringLiteral("record %1 cannot be read (%2)")
                     .arg(number + 1)
                     .arg(m_messages.join(QStringLiteral("; "))));
        // Column c binds parameter c + 1. A field's error is rethrown with its record number and
        // field name.
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            try {
                bindValue(m_columns[c], m_record.data() + m_columns[c].offset, statement, int(c) + 1);
            } catch (const ToolError& e) {
                fail(QStringLiteral("record %1, field %2: %3")
                         .arg(number + 1)
                         .arg(m_columns[c].name, e.message()));
            }
        }
    }

private:
    // Checks the header and the chain of data blocks before pxlib reads them: pxlib trusts
    // both and can loop for ever over a damaged or encrypted file.
    void checkFile()
    {
        // Header layout read here: record size at 0, header size at 2, file type at 4, block size
        // in KB at 5, record count at 6, used blocks at 0x0c and first data block at 0x0e.
        if (m_file.size() < kMinimumHeaderSize)
            fail(QStringLiteral("not a Paradox table"));
        const QByteArray head = m_file.read(0, kMinimumHeaderSize);
        const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
        const auto le16 = [](const unsigned char* at) { return unsigned(at[0]) | (unsigned(at[1]) << 8); };
        const auto le32 = [&](const unsigned char* at) {
            return quint32(le16(at)) | (quint32(le16(at + 2)) << 16);
        };
        const unsigned recordSize = le16(p);
        const unsigned headerSize = le16(p + 2);
        const unsigned maxTableSize = p[5];
        // Block sizes of 1, 2, 3, 4, 8, 16 or 32 KB are accepted.
        const bool sizeOk = maxTableSize == 1 || maxTableSize == 2 || maxTableSize == 3 ||
                            maxTableSize == 4 || maxTableSize == 8 || maxTableSize == 16 ||
                            maxTableSize == 32;
        // The header must fill whole 2048-byte units.
        if (recordSize == 0 || headerSize == 0 || headerSize % 0x800 != 0 || !sizeOk)
            fail(QStringLiteral("not a Paradox table"));
        if (p[4] != pxfFileTypIndexDB && p[4] != pxfFileTypNonIndexDB)
            fail(QStringLiteral("an index or other companion file of a Paradox table, not the table itself"));
        // Tables of version 4 and later keep the key in a second place and mark the first.
        const quint32 firstKey = le32(p + 0x25);
        // With the mark present, the real key is read at 0x5c. Any nonzero key means a password.
        const quint32 key = firstKey == kSecondKeyMark ? le32(p + 0x5c) : firstKey;
        if (key != 0)
            fail(QStringLiteral("the table is encrypted; remove its password in Paradox, then import it"));

        const qint64 fileSize = m_file.size();
        // For example, a size byte of 4 gives blocks of 4096 bytes.
        const qint64 blockSize = qint64(maxTableSize) * 1024;
        const unsigned fileBlocks = le16(p + 0x0c);
        // For example, a 2048-byte header and 10 blocks of 4096 need 2048 + 40960 = 43008 bytes.
        const qint64 needed = qint64(headerSize) + qint64(fileBlocks) * blockSize;
        if (needed > fileSize)
            fail(QStringLiteral("the file is cut short: its header counts %1 blocks, which need %2 bytes, "
                                "but it has %3")
                     .arg(fileBlocks)
                     .arg(needed)
                     .arg(fileSize));
        const qint64 records = le32(p + 0x06);
        qint64 counted = 0;
        // Block numbers start at 1 and 0 ends the chain, so the flags are indexed up to
        // `fileBlocks`.
        std::vector<bool> seen(fileBlocks + 1, false);
        // Walks the chain from the first block. Each block is visited at most once, so a loop or a
        // link past the end fails instead of running for ever.
        for (unsigned block = le16(p + 0x0e); block != 0;) {
            if (block > fileBlocks || seen[block])
                fail(QStringLiteral("the file is damaged: its chain of data blocks %1")
                         .arg(block > fileBlocks ? QStringLiteral("leads past its last block")
                                                 : QStringLiteral("runs in a circle")));
            seen[block] = true;
            // Block n starts at headerSize + (n − 1) × blockSize. Its first six bytes give the
            // next block at 0 and the offset of the last record at 4.
            const QByteArray blockStart = m_file.read(qint64(headerSize) + qint64(block - 1) * blockSize, 6);
            const auto* blockHead = reinterpret_cast<const unsigned char*>(blockStart.constData());
            // A negative offset marks a block with no records.
            const auto lastRecord = qint16(le16(blockHead + 4));
            // The last record must end inside the block after its 6-byte head. With 2048-byte
            // blocks and 50-byte records, an offset of 2000 fails, since 2000 + 6 + 50 > 2048.
            if (lastRecord >= 0 && qint64(lastRecord) + 6 + recordSize > blockSize)
                fail(QStringLiteral("the file is damaged: data block %1 says it holds more than fits")
                         .arg(block));
            // The offset of the last record divided by the record size, plus one: offset 100 with
            // 50-byte records means 3 records.
            counted += lastRecord >= 0 ? lastRecord / qint64(recordSize) + 1 : 0;
            block = le16(blockHead);
        }
        if (counted != records)
            fail(QStringLiteral(
                     "the file is damaged: its header counts %1 records, but its data blocks hold %2")
                     .arg(records)
                     .arg(counted));
    }

    void checkHeader()
    {
        // Guards the values pxlib itself parsed, which bindRecord and records() rely on.
        if (m_doc->px_head->px_recordsize <= 0 || m_doc->px_head->px_numrecords < 0)
            fail(QStringLiteral("not a readable Paradox table"));
    }

    void readFields()
    {
        const int count = PX_get_num_fields(m_doc.get());
        const pxfield_t* fields = PX_get_fields(m_doc.get());
        if (count <= 0 || !fields)
            fail(QStringLiteral("the table has no fields"));
        int offset = 0;
        for (int i = 0; i < count; ++i) {
            Column column;
            // A null name becomes empty and fails the check below.
            const char* name = fields[i].px_fname ? fields[i].px_fname : "";
            try {
                column.name = m_codePage->decode(name, qsizetype(qstrlen(name)));
            } catch (const ToolError& e) {
                fail(QStringLiteral("field %1's name: %2").arg(i + 1).arg(e.message()));
            }
            column.type = fields[i].px_ftype;
            column.size = fields[i].px_flen;
            column.decimals = fields[i].px_fdc;
            // Each offset is computed before the size is checked. A bad field fails in the loop,
            // and the total is checked after it.
            column.offset = offset;
            offset += column.size;
            if (column.name.isEmpty())
                fail(QStringLiteral("field %1 has no name").arg(i + 1));
            if (!declarationOf(column))
                fail(QStringLiteral("the field %1 has the type %2, which velorin-db cannot read")
                         .arg(column.name, typeName(column.type)));
            if (!sizeFits(column))
                fail(QStringLiteral(
                         "the field %1 is declared %2 with %3 bytes, which a %2 field cannot have; the "
                         "table's header is damaged")
                         .arg(column.name, typeName(column.type), QString::number(column.size)));
            m_columns.push_back(column);
        }
        // With the sum equal to the record size, every field lies inside the record buffer
        // bindRecord reads.
        if (offset != m_doc->px_head->px_recordsize)
            fail(QStringLiteral("the fields take %1 bytes, but a record has %2")
                     .arg(offset)
                     .arg(m_doc->px_head->px_recordsize));
    }

    // Fixed-width text ends at its first NUL, or at the full width when it has none.
    QString text(const char* data, int size) const
    {
        int length = 0;
        while (length < size && data[length] != 0)
            ++length;
        return m_codePage->decode(data, length);
    }

    // Binds one field at `data` to `parameter`. Empty fields become NULL; any value that cannot be
    // read throws a ToolError, which bindRecord extends with the record and field.
    void bindValue(const Column& column, char* data, sqlite3_stmt* statement, int parameter)
    {
        const auto bindText = [&](const QString& value) {
            const QByteArray utf8 = value.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, because `utf8` dies when the lambda
            // returns.
            sqlite3_bind_text(statement, parameter, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        };
        // Memo and blob fields leave emptiness to ParadoxBlobFile::value. Bytes is not among them,
        // so an all-zero Bytes field becomes NULL.
        const bool isBlob = column.type == pxfMemoBLOb || column.type == pxfFmtMemoBLOb ||
                            column.type == pxfBLOb || column.type == pxfGraphic || column.type == pxfOLE;
        // A field is empty when all its bytes are zero; numbers are stored with their sign bit
        // flipped, so a stored zero is never all zero bytes.
        if (!isBlob && allZero(data, column.size)) {
            sqlite3_bind_null(statement, parameter);
            return;
        }
        pxdoc_t* doc = m_doc.get();
        switch (column.type) {
        case pxfAlpha:
            bindText(text(data, column.size));
            return;
        case pxfShort: {
            short value = 0;
            PX_get_data_short(doc, data, column.size, &value);
            sqlite3_bind_int64(statement, parameter, value);
            return;
        }
        case pxfLong:
        case pxfAutoInc: {
            long value = 0;
            PX_get_data_long(doc, data, column.size, &value);
            sqlite3_bind_int64(statement, parameter, value);
            return;
        }
        case pxfLogical:
            // The high bit is the stored flag, so only the low seven bits carry the value: 0x81
            // gives 1 and 0x80 gives 0.
            sqlite3_bind_int64(statement, parameter,
                               (static_cast<unsigned char>(data[0]) & 0x7f) != 0 ? 1 : 0);
            return;
        case pxfNumber:
        case pxfCurrency: {
            double value = 0;
            PX_get_data_double(doc, data, column.size, &value);
            sqlite3_bind_double(statement, parameter, value);
            return;
        }
        case pxfBCD: {
            char* value = nullptr;
            // pxlib allocates the digit string, which is released through the document's own free
            // function. Both a negative result and a zero result with no digits end in the error
            // below.
            const int rc =
                PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(data), column.decimals, &value);
            const QString digits = rc > 0 && value ? QString::fromLatin1(value) : QString();
            if (value)
                doc->free(doc, value);
            bool ok = false;
            const double number = digits.toDouble(&ok);
            if (rc < 0 || !ok)
                throw ToolError(QStringLiteral("not a BCD number"));
            sqlite3_bind_double(statement, parameter, number);
            return;
        }
        case pxfDate: {
            long days = 0;
            PX_get_data_long(doc, data, column.size, &days);
            // Day 1 maps to Julian day 1721426, which is 1 January of year 1. Days of zero or less
            // are rejected.
            const QDate date = QDate::fromJulianDay(qint64(days) + kJulianDayOfDayZero);
            if (!date.isValid() || days <= 0)
                throw ToolError(QStringLiteral("day %1 is not a date").arg(days));
            bindText(date.toString(Qt::ISODate));
            return;
        }
        case pxfTime: {
            long milliseconds = 0;
            PX_get_data_long(doc, data, column.size, &milliseconds);
            // QTime is invalid from 86400000 ms on, so a value of a day or more fails the same
            // check as a negative one.
            const QTime time = QTime::fromMSecsSinceStartOfDay(int(milliseconds));
            if (!time.isValid() || milliseconds < 0)
                throw ToolError(QStringLiteral("%1 ms is not a time of day").arg(milliseconds));
            // Milliseconds are written only when there are some: 3600000 gives "01:00:00" and
            // 3600250 gives "01:00:00.250".
            bindText(time.toString(time.msec() == 0 ? QStringLiteral("HH:mm:ss")
                                                    : QStringLiteral("HH:mm:ss.zzz")));
            return;
        }
        case pxfTimestamp: {
            double milliseconds = 0;
            PX_get_data_double(doc, data, column.size, &milliseconds);
            // Splits the milliseconds into whole days and the rest of the day. For example, 2 ×
            // 86400000 + 3600000 gives day 2 and a time of 01:00:00.
            const double days = std::floor(milliseconds / kMillisecondsPerDay);
            const QDate date = QDate::fromJulianDay(qint64(days) + kJulianDayOfDayZero);
            const QTime time =
                QTime::fromMSecsSinceStartOfDay(int(std::llround(milliseconds - days * kMillisecondsPerDay)));
            if (!date.isValid() || !time.isValid() || days <= 0)
                throw ToolError(QStringLiteral("%1 ms is not a date and time").arg(milliseconds, 0, 'f', 0));
            // A midnight value is written as the date alone. Any other keeps the time to the
            // second, after a 'T', and drops its milliseconds.
            bindText(time == QTime(0, 0)
                         ? date.toString(Qt::ISODate)
                         : date.toString(Qt::ISODate) + time.toString(QStringLiteral("'T'HH:mm:ss")));
            return;
        }
        case pxfBytes:
            // Bytes fields are copied straight from the record; they have no memo file part.
            sqlite3_bind_blob(statement, parameter, data, column.size, SQLITE_TRANSIENT);
            return;
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb: {
            // An empty value is stored as NULL. Memo text is decoded through the table's code page
            // and cut at its first NUL.
            const QByteArray value = m_blobs->value(data, column.size);
            if (value.isEmpty())
                sqlite3_bind_null(statement, parameter);
            else
                bindText(text(value.constData(), int(value.size())));
            return;
        }
        default: {
            // BLOb, Graphic and OLE fields, stored as raw bytes.
            const QByteArray value = m_blobs->value(data, column.size);
            if (value.isEmpty())
                sqlite3_bind_null(statement, parameter);
            else
                sqlite3_bind_blob(statement, parameter, value.constData(), int(value.size()),
                                  SQLITE_TRANSIENT);
            return;
        }
        }
    }

    // Members are destroyed in reverse order, so Document closes while `m_messages`, which its
    // callback writes to, and `m_file`, whose descriptor its stream duplicates, still exist.
    QString m_path;
    SourceFile m_file;
    QStringList m_messages;
    Document m_doc;
    std::unique_ptr<CodePage> m_codePage;
    std::unique_ptr<ParadoxBlobFile> m_blobs;
    std::vector<Column> m_columns;
    std::vector<char> m_record;
};

} // namespace

// "byName: Last, First" gives the name "byName" and the fields "Last" and "First". No colon, a
// leading colon, an empty name or an empty field such as "a:b," throws.
ParadoxImporter::Index ParadoxImporter::parseIndex(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    Index index;
    if (colon > 0) {
        index.name = text.left(colon).trimmed();
        for (const QString& field : text.mid(colon + 1).split(QLatin1Char(',')))
            index.fields << field.trimmed();
    }
    if (index.name.isEmpty() || index.fields.isEmpty() || index.fields.contains(QString()))
        throw ToolError(QStringLiteral("'%1' is not an index: give NAME:FIELD[,FIELD...]").arg(text));
    return index;
}

ParadoxImporter::Report ParadoxImporter::import(const QString& sourcePath, const QString& tablePath,
                                                const QString& encoding, const std::vector<Index>& indexes,
                                                const QString& dictionaryOrder)
{
    // The table is named after the target file's base name. An index may not share that name in
    // any case.
    const QString tableName = QFileInfo(tablePath).completeBaseName();
    for (const Index& index : indexes)
        if (index.name.compare(tableName, Qt::CaseInsensitive) == 0)
            throw ToolError(
                QStringLiteral("%1: the index %2 cannot take the table's own name; give it another")
                    .arg(tablePath, index.name));
    // Constructing the reader validates the whole source before anything is created at the target.
    Reader reader(sourcePath, encoding);
    // Runs before TableWriter opens the target, so the source and its memo file cannot be
    // overwritten.
    reader.refuseAsTarget(tablePath);
    const std::vector<Column>& columns = reader.columns();

    QStringList names;
    for (const Column& column : columns)
        names << column.name;
    // Fields are matched without regard to case; −1 means no such field.
    const auto fieldIndex = [&](const QString& name) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // Every index field is checked before writing, so the index loop at the end never gets −1.
    for (const Index& index : indexes)
        for (const QString& field : index.fields)
            if (fieldIndex(field) < 0)
                throw ToolError(
                    QStringLiteral("%1: the index %2 names the field %3, which the table does not have")
                        .arg(sourcePath, index.name, field));

    // One AutoInc field becomes the table's own autoincrementing key; the table's key fields
    // then stay unique through an index of their own.
    int autoIncrement = -1;
    // Only the first AutoInc field becomes the key; any later one stays a plain INTEGER.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].type == pxfAutoInc && autoIncrement < 0)
            autoIncrement = int(i);
    // The key fields are the table's leading columns, and their count is clamped to the number of
    // columns.
    const int keyFields = std::min(reader.keyFields(), int(columns.size()));
    QStringList keyNames;
    for (int i = 0; i < keyFields; ++i)
        keyNames << quoted(names[i]);

    QStringList declarations;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        Column column = columns[i];
        // readFields has already rejected every type without a declaration, so the optional always
        // holds one here.
        QString declaration = *declarationOf(column);
        if (int(i) == autoIncrement)
            declaration = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        else if (autoIncrement < 0 && int(i) < keyFields && declaration == QLatin1String("INTEGER"))
            // A key declared INTEGER would become SQLite's row number, which fills in an empty key.
            declaration = QStringLiteral("INT");
        declarations << quoted(names[int(i)]) + QLatin1Char(' ') + declaration;
    }
    // The key is exactly the AutoInc field in first place, which the primary key already makes
    // unique.
    const bool keyIsAutoIncrement = keyFields == 1 && autoIncrement == 0;
    // Without an AutoInc field, the Paradox key becomes the primary key, composite if it has
    // several fields.
    if (autoIncrement < 0 && keyFields > 0)
        declarations << QStringLiteral("PRIMARY KEY (%1)").arg(keyNames.join(QLatin1Char(',')));

    TableWriter writer(tablePath, declarations.join(QStringLiteral(", ")));
    // When the AutoInc field is not the key, the key's uniqueness is kept by an index named after
    // the table plus "_key".
    if (autoIncrement >= 0 && keyFields > 0 && !keyIsAutoIncrement)
        writer.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                        .arg(quoted(writer.tableName() + QStringLiteral("_key")), quoted(writer.tableName()),
                             keyNames.join(QLatin1Char(','))));
    if (!dictionaryOrder.isEmpty())
        writer.orderAsDictionary(dictionaryOrder);
    QStringList quotedNames;
    for (const QString& name : names)
        quotedNames << quoted(name);
    // The statement takes one parameter per column, in the order bindRecord binds them.
    auto& insert = writer.insert(quotedNames.join(QLatin1Char(',')), int(names.size()));
    Report report;
    report.fields = int(columns.size());
    report.codePage = reader.codePageName();
    for (int record = 0; record < reader.records(); ++record) {
        reader.bindRecord(record, insert.statement());
        try {
            writer.insertRow();
        } catch (const ToolError& e) {
            // Rethrown through the reader so that the message names the source file.
            reader.fail(QStringLiteral("record %1 cannot be stored: %2").arg(record + 1).arg(e.message()));
        }
        ++report.records;
    }
    // Secondary indexes are built after every row is in, using the names as the table spells them.
    for (const Index& index : indexes) {
        QStringList fields;
        for (const QString& field : index.fields)
            fields << quoted(names[fieldIndex(field)]);
        writer.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                        .arg(quoted(index.name), quoted(writer.tableName()), fields.join(QLatin1Char(','))));
    }
    // Nothing is kept at the target unless this commit is reached.
    writer.commit(TableWriter::Journal::Wal);
    return report;
}

} // namespace velorin::tools
