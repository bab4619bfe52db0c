// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "DictionaryOrderCheck.h"
#include "ErrorOf.h"
#include "ReachableTool.h"
#include "TestMain.h"
#include "ToolTest.h"
#include "VelorinDbTool.h"
#include "db/Table.h"
#include "runtime/EDatabaseError.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <sqlite3.h>
#include <unistd.h>
extern "C" {
#include <paradox.h>
}

using velorin::db::FieldType;
using velorin::db::Table;
using velorin::tests::errorOf;
using velorin::tools::VelorinDbTool;

namespace {

// One field to write. type is a pxlib field type, size is its width in the record in bytes, and
// decimals is passed as px_fdc and as the BCD digit count.
struct PxField
{
    const char* name;
    char type;
    int size;
    int decimals = 0;
};

// One value per field; a null QVariant leaves the field empty (all zero bytes).
using PxRecord = QList<QVariant>;

// keyFields above 0 makes an indexed table whose first keyFields fields form the key. password,
// when set, is given to pxlib as its password parameter.
struct PxTable
{
    QList<PxField> fields;
    QList<PxRecord> records;
    int codePage = 1252;
    int keyFields = 0;
    const char* password = nullptr;
};

constexpr long kDayZero = 1721425;

// The day number Paradox stores: days counted from the Julian day kDayZero, so a date whose Julian
// day is kDayZero + 10 gives 10.
long paradoxDay(const QDate& date)
{
    return long(date.toJulianDay() - kDayZero);
}

// Writes a Paradox table (and its .MB beside it when a field needs one) with pxlib's writer.
void writeParadox(const QString& path, const PxTable& table)
{
    pxdoc_t* doc = PX_new();
    QVERIFY(doc);
    // pxlib frees the field list and its names with the document.
    auto* fields = static_cast<pxfield_t*>(std::calloc(std::size_t(table.fields.size()), sizeof(pxfield_t)));
    // Set when any field is a memo, blob, graphic or OLE kind; only then is a .MB file attached.
    bool blobs = false;
    for (int i = 0; i < table.fields.size(); ++i) {
        // The names are heap copies because pxlib frees them with the document.
        fields[i].px_fname = strdup(table.fields[i].name);
        fields[i].px_ftype = table.fields[i].type;
        fields[i].px_flen = table.fields[i].size;
        fields[i].px_fdc = table.fields[i].decimals;
        const char t = table.fields[i].type;
        blobs = blobs || t == pxfMemoBLOb || t == pxfFmtMemoBLOb || t == pxfBLOb || t == pxfGraphic ||
                t == pxfOLE;
    }
    // pxlib returns 0 on success. Key fields select the indexed file type, without them the
    // non-indexed one.
    QCOMPARE(PX_create_file(doc, fields, int(table.fields.size()), QFile::encodeName(path).constData(),
                            table.keyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB),
             0);
    // numprimkeys and codepage must be set after the file is created and before any record is
    // written.
    if (table.keyFields > 0)
        QCOMPARE(PX_set_value(doc, "numprimkeys", float(table.keyFields)), 0);
    QCOMPARE(PX_set_value(doc, "codepage", float(table.codePage)), 0);
    if (table.password)
        QCOMPARE(PX_set_parameter(doc, "password", table.password), 0);
    // T.DB becomes T.MB; the match ignores case.
    if (blobs) {
        QString mb = path;
        mb.replace(QRegularExpression(QStringLiteral("\\.DB$"), QRegularExpression::CaseInsensitiveOption),
                   QStringLiteral(".MB"));
        QVERIFY(PX_set_blob_file(doc, QFile::encodeName(mb).constData()) >= 0);
    }
    // The buffer is zeroed for each record, so a null value leaves its field as all zero bytes.
    std::vector<char> record(std::size_t(PX_get_recordsize(doc)));
    for (const PxRecord& values : table.records) {
        std::fill(record.begin(), record.end(), 0);
        // at walks the record field by field. It advances by the field's size even for a null
        // value, so every later field keeps its offset.
        char* at = record.data();
        for (int i = 0; i < table.fields.size(); ++i) {
            const PxField& f = table.fields[i];
            const QVariant& v = values.value(i);
            if (!v.isNull()) {
                QByteArray bytes = v.toByteArray();
                switch (f.type) {
                case pxfAlpha:
                    // Text is cut to the field's width. A shorter text leaves the rest of the
                    // field zero.
                    std::memcpy(at, bytes.constData(),
                                std::size_t(std::min<qsizetype>(bytes.size(), f.size)));
                    break;
                case pxfShort:
                    PX_put_data_short(doc, at, f.size, short(v.toInt()));
                    break;
                case pxfLong:
                case pxfAutoInc:
                    PX_put_data_long(doc, at, f.size, v.toInt());
                    break;
                case pxfNumber:
                case pxfCurrency:
                    PX_put_data_double(doc, at, f.size, v.toDouble());
                    break;
                case pxfLogical:
                    PX_put_data_byte(doc, at, f.size, v.toBool() ? 1 : 0);
                    break;
                case pxfDate:
                    // A date is stored as its paradoxDay number.
                    PX_put_data_long(doc, at, f.size, int(paradoxDay(v.toDate())));
                    break;
                case pxfTime:
                    // A time is stored as milliseconds since midnight: 13:45:30 gives 49530000.
                    PX_put_data_long(doc, at, f.size, v.toTime().msecsSinceStartOfDay());
                    break;
                case pxfTimestamp: {
                    const QDateTime when = v.toDateTime();
                    // A timestamp is stored as milliseconds: its day number times 86400000, plus
                    // the time of day in milliseconds.
                    PX_put_data_double(doc, at, f.size,
                                       double(paradoxDay(when.date())) * 86400000.0 +
                                           when.time().msecsSinceStartOfDay());
                    break;
                }
                case pxfBCD:
                    // BCD is written from text such as "12.34", with the field's decimals.
                    PX_put_data_bcd(doc, at, f.decimals, bytes.data());
                    break;
                case pxfBytes:
                    // Fixed bytes are padded with zeros or cut to the field's width before they
                    // are written.
                    bytes.resize(f.size, '\0');
                    PX_put_data_bytes(doc, at, f.size, bytes.data());
                    break;
                default:
                    // Every remaining kind in these tests is a memo or blob kind, written through
                    // the blob writer with its full length.
                    PX_put_data_blob(doc, at, f.size, bytes.data(), int(bytes.size()));
                    break;
                }
            }
            at += f.size;
        }
        QVERIFY(PX_put_record(doc, record.data()) >= 0);
    }
    PX_close(doc);
    PX_delete(doc);
}

// Converts text to the named code page with iconv. The buffer holds twice the UTF-8 size plus 4
// bytes and is then cut to what iconv wrote.
QByteArray encoded(const char* codePage, const QString& text)
{
    const iconv_t cd = iconv_open(codePage, "UTF-8");
    QByteArray utf8 = text.toUtf8();
    QByteArray out(utf8.size() * 2 + 4, '\0');
    char* in = utf8.data();
    std::size_t inLeft = std::size_t(utf8.size());
    char* to = out.data();
    std::size_t outLeft = std::size_t(out.size());
    iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - qsizetype(outLeft));
    return out;
}

// A failed import is checked with this: the target folder must list no file, hidden ones included.
QStringList filesIn(const QString& path)
{
    return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A stored value read back from the file itself, with its SQLite type.
struct Stored
{
    int type = SQLITE_NULL;
    QByteArray bytes;
};

// Reads the first column of the first row that sql returns from the SQLite file. With no row the
// result stays SQLITE_NULL with empty bytes.
Stored storedValue(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
    Stored result;
    if (statement && sqlite3_step(statement) == SQLITE_ROW) {
        // The type is read before the blob, because SQLite converts the value when it is read as a
        // blob. An integer 0 then comes back as the bytes "0".
        result.type = sqlite3_column_type(statement, 0);
        const void* data = sqlite3_column_blob(statement, 0);
        result.bytes = QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// One field of each kind the writer handles, 16 in all. Exact is BCD with 2 decimals.
const QList<PxField> everyKind{
    {"Id", pxfLong, 4},         {"Name", pxfAlpha, 20},         {"Small", pxfShort, 2},
    {"Price", pxfNumber, 8},    {"Cost", pxfCurrency, 8},       {"Born", pxfDate, 4},
    {"Opens", pxfTime, 4},      {"Seen", pxfTimestamp, 8},      {"Paid", pxfLogical, 1},
    {"Notes", pxfMemoBLOb, 20}, {"Styled", pxfFmtMemoBLOb, 20}, {"Data", pxfBLOb, 10},
    {"Photo", pxfGraphic, 10},  {"Object", pxfOLE, 10},         {"Code", pxfBytes, 4},
    {"Exact", pxfBCD, 17, 2},
};

} // namespace

class TestParadoxImporter : public velorin::tests::ToolTest
{
    Q_OBJECT
private Q_SLOTS:
    // Writes one record with every field kind filled, one with every field empty, and one with
    // edge values. It then checks the stored SQLite types and values, and what the engine reads
    // back.
    void everyKindOfFieldKeepsItsValueAndEmptyFieldsAreNull()
    {
        QTemporaryDir source;
        QTemporaryDir target;
        // Far longer than the Notes field's 20 bytes in the record, with a CR LF that must
        // survive.
        const QByteArray longMemo =
            encoded("CP1252", QStringLiteral("Señor mío,\r\nline two ") + QString(300, 'x'));
        PxTable px;
        px.fields = everyKind;
        // Id is the key, yet the second record leaves even Id empty.
        px.keyFields = 1;
        px.records = {
            {7, encoded("CP1252", "Año niño"), -12, 3.25, 0.0, QDate(1999, 12, 31), QTime(13, 45, 30),
             QDateTime(QDate(2024, 2, 29), QTime(8, 5, 9)), false, longMemo, QByteArray("short"),
             QByteArray("\x01\x00\x02\xff", 4), QByteArray(5000, 'g'), QByteArray("ole"),
             QByteArray("\x00\x01\x02\x03", 4), QByteArray("12.34")},
            // Every field empty, the key too.
            {},
            {8,
             QByteArray("b"),
             0,
             -0.5,
             1e9,
             QDate(1, 1, 1),
             QTime(0, 0),
             QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
             true,
             QByteArray("m"),
             {},
             {},
             {},
             {},
             {},
             QByteArray("-7.5")},
        };
        writeParadox(source.filePath("KINDS.DB"), px);
        QCOMPARE(run({"import-paradox", source.filePath("KINDS.DB"), target.filePath("kinds.db")}), 0);
        // The tool's summary counts the records and fields and names the code page it decoded text
        // from.
        QVERIFY2(m_out.contains("3 records, 16 fields, text from CP1252"), qPrintable(m_out));

        const QString file = target.filePath("kinds.db");
        // An id of 0 selects the all-empty record through "Id IS NULL"; 7 gives "WHERE Id = 7".
        const auto stored = [&](const char* field, int id) {
            return storedValue(
                file, QStringLiteral("SELECT \"%1\" FROM kinds WHERE Id %2")
                          .arg(field, id ? QStringLiteral("= %1").arg(id) : QStringLiteral("IS NULL")));
        };
        // Blob kinds, as bytes; an empty one is NULL.
        QCOMPARE(stored("Data", 7).bytes, QByteArray("\x01\x00\x02\xff", 4));
        // Blob kinds are stored with SQLite's BLOB type, not as text.
        QCOMPARE(stored("Data", 7).type, SQLITE_BLOB);
        QCOMPARE(stored("Photo", 7).bytes, QByteArray(5000, 'g'));
        QCOMPARE(stored("Object", 7).bytes, QByteArray("ole"));
        QCOMPARE(stored("Code", 7).bytes, QByteArray("\x00\x01\x02\x03", 4));
        QCOMPARE(stored("Photo", 8).type, SQLITE_NULL);
        QCOMPARE(stored("Code", 8).type, SQLITE_NULL);
        // BCD is stored as a float. Read as bytes, -7.5 comes back as the text "-7.5".
        QCOMPARE(stored("Exact", 7).type, SQLITE_FLOAT);
        QCOMPARE(stored("Exact", 8).bytes, QByteArray("-7.5"));
        // Numbers that pxlib reads as 0 from an empty field stay empty.
        for (const char* field :
             {"Small", "Price", "Born", "Opens", "Seen", "Paid", "Exact", "Data", "Notes"})
            QCOMPARE(stored(field, 0).type, SQLITE_NULL);
        // A real zero in a filled record stays an integer and is not made NULL like the empty
        // record's zero.
        QCOMPARE(stored("Small", 8).type, SQLITE_INTEGER);
        QCOMPARE(stored("Small", 8).bytes, QByteArray("0"));

        // The engine has no blob kind: it opens the same table once the blob fields are gone.
        {
            // The blob columns are dropped with SQLite directly, before the engine opens the file.
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db,
                                  "ALTER TABLE kinds DROP COLUMN Data; ALTER TABLE kinds DROP COLUMN Photo; "
                                  "ALTER TABLE kinds DROP COLUMN Object; ALTER TABLE kinds DROP COLUMN Code;",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        Table table;
        openTable(table, target.path(), "kinds.db");
        QCOMPARE(table.fieldNames(), QStringList({"Id", "Name", "Small", "Price", "Cost", "Born", "Opens",
                                                  "Seen", "Paid", "Notes", "Styled", "Exact"}));
        // A Time field comes back as Text, a Logical as Integer, Date and Timestamp as DateTime,
        // both memo kinds as Memo, and BCD as Number.
        const QList<FieldType> types{FieldType::Integer, FieldType::Text,     FieldType::Integer,
                                     FieldType::Number,  FieldType::Number,   FieldType::DateTime,
                                     FieldType::Text,    FieldType::DateTime, FieldType::Integer,
                                     FieldType::Memo,    FieldType::Memo,     FieldType::Number};
        for (int i = 0; i < types.size(); ++i)
            QCOMPARE(table.field(i)->dataType(), types[i]);
        // Text keeps its declared width of 20.
        QCOMPARE(table.fieldByName("Name")->size(), 20);
        QCOMPARE(table.recordCount(), 3);

        // Every field of row r, as the strings the engine's values convert to.
        const auto row = [&](int r) {
            QStringList values;
            for (int f = 0; f < table.fieldCount(); ++f)
                values << table.valueAt(r, f).toString();
            return values;
        };
        QCOMPARE(row(0),
                 QStringList(
                     {"7", "Año niño", "-12", "3.25", "0", "1999-12-31", "13:45:30", "2024-02-29T08:05:09",
                      "0", QStringLiteral("Señor mío,\r\nline two ") + QString(300, 'x'), "short", "12.34"}));
        // Twelve empty strings for the record whose every field is empty.
        QCOMPARE(row(1), QStringList(QList<QString>(12)));
        // Seen at midnight prints only its date, while Opens at 00:00 prints as a full time.
        QCOMPARE(row(2), QStringList({"8", "b", "0", "-0.5", "1000000000", "0001-01-01", "00:00:00",
                                      "1900-01-01", "1", "m", "", "-7.5"}));
        // first() and then next() land on row 1, the all-empty record.
        table.first();
        table.next();
        for (int f = 0; f < table.fieldCount(); ++f)
            QVERIFY2(table.field(f)->isNull(), qPrintable(table.field(f)->fieldName()));
        // An empty date reads as an invalid QDateTime rather than as day zero.
        QCOMPARE(table.fieldByName("Born")->asDateTime(), QDateTime());
        table.next();
        QCOMPARE(table.fieldByName("Seen")->asDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        QVERIFY(!table.fieldByName("Small")->isNull());
    }

    // Each row gives the header's code page, the code page the bytes are really in, the --encoding
    // given (if any), the text expected back, and the name the summary must report.
    void textIsDecodedFromTheHeadersCodePageOrTheOneGiven_data()
    {
        QTest::addColumn<int>("headerCodePage");
        QTest::addColumn<QString>("writtenIn");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("reported");
        QTest::newRow("1252 in the header") << 1252 << "CP1252"
                                            << "" << QStringLiteral("Año niño, Ñandú") << "CP1252";
        QTest::newRow("1254 in the header") << 1254 << "CP1254"
                                            << "" << QStringLiteral("Işık şİğ Ğ ü") << "CP1254";
        // The header says 1252 but the bytes are CP1254. --encoding 1254 wins, and the summary
        // reports CP1254.
        QTest::newRow("a header that lies, corrected")
            << 1252 << "CP1254"
            << "1254" << QStringLiteral("Işık şİğ Ğ ü") << "CP1254";
        // An encoding may also be named, and it is then reported under that name.
        QTest::newRow("corrected by an encoding's name")
            << 1252 << "CP1254"
            << "ISO-8859-9" << QStringLiteral("Işık şİğ Ğ ü") << "ISO-8859-9";
        // With no --encoding, the CP1254 bytes are decoded as CP1252 and give the other letters
        // shown.
        QTest::newRow("a header that lies, believed") << 1252 << "CP1254"
                                                      << "" << QStringLiteral("Iþýk þÝð Ð ü") << "CP1252";
        QTest::newRow("DOS code page 850") << 850 << "CP850"
                                           << "" << QStringLiteral("Año ÇÜé") << "CP850";
    }

    void textIsDecodedFromTheHeadersCodePageOrTheOneGiven()
    {
        QFETCH(int, headerCodePage);
        QFETCH(QString, writtenIn);
        QFETCH(QString, encoding);
        QFETCH(QString, expected);
        QFETCH(QString, reported);
        // What the letters are when written in the file's own code page.
        const QString original = writtenIn == "CP1254" ? QStringLiteral("Işık şİğ Ğ ü") : expected;
        QTemporaryDir source;
        QTemporaryDir target;
        PxTable px;
        px.codePage = headerCodePage;
        px.fields = {{"Ad", pxfAlpha, 30}, {"Not", pxfMemoBLOb, 12}};
        const QByteArray bytes = encoded(writtenIn.toLatin1().constData(), original);
        // The memo holds the text three times, so decoding is checked for memo values too.
        px.records = {{bytes, bytes + bytes + bytes}};
        writeParadox(source.filePath("CP.DB"), px);
        QStringList arguments{"import-paradox", source.filePath("CP.DB"), target.filePath("cp.db")};
        if (!encoding.isEmpty())
            arguments << "--encoding" << encoding;
        QCOMPARE(run(arguments), 0);
        QVERIFY2(m_out.contains("text from " + reported), qPrintable(m_out));
        Table table;
        openTable(table, target.path(), "cp.db");
        QCOMPARE(table.valueAt(0, 0).toString(), expected);
        QCOMPARE(table.valueAt(0, 1).toString(), expected + expected + expected);
    }

    // Covers an AutoInc key with two named indexes, a key of two fields with an empty part, and a
    // key beside an AutoInc field.
    void keyFieldsAndNamedIndexes()
    {
        QTemporaryDir source;
        QTemporaryDir target;
        // An examination table: an AutoInc key, the patient number, a name with Turkish letters.
        PxTable exams;
        exams.codePage = 1254;
        exams.keyFields = 1;
        exams.fields = {
            {"NO", pxfAutoInc, 4}, {"ADI", pxfAlpha, 25}, {"PNO", pxfNumber, 8}, {"TARIH", pxfTimestamp, 8}};
        exams.records = {{3, encoded("CP1254", "Şule"), 20.0, QDateTime(QDate(2024, 5, 1), QTime(9, 30))},
                         {5, encoded("CP1254", "İsmail"), 10.0, {}},
                         {9, encoded("CP1254", "Gülşen"), 20.0, QDateTime(QDate(2024, 5, 2), QTime(10, 0))},
                         {12, encoded("CP1254", "Ömer"), 10.0, {}}};
        writeParadox(source.filePath("YAPGEREK.DB"), exams);
        // Each --index gives NAME:FIELD[,FIELD...]. The field names are matched regardless of
        // case, as "adi" shows, which is stored as ADI.
        QCOMPARE(run({"import-paradox", source.filePath("YAPGEREK.DB"), target.filePath("YAPGEREK.DB"),
                      "--index", "pn1:PNO", "--index", "byname:adi,TARIH"}),
                 0);
        Table table;
        // Opened in the order of the pn1 index, so rows run by PNO.
        openTable(table, target.path(), "YAPGEREK.DB", "pn1");
        QCOMPARE(table.field(0)->dataType(), FieldType::AutoIncrement);
        QStringList order;
        for (int row = 0; row < table.recordCount(); ++row)
            order << table.valueAt(row, 0).toString() + ":" + table.valueAt(row, 1).toString();
        // The PNO 10 rows (5, 12) come before the PNO 20 rows (3, 9). Within equal PNO they keep
        // the order in which they were written.
        QCOMPARE(order, QStringList({"5:İsmail", "12:Ömer", "3:Şule", "9:Gülşen"}));
        QCOMPARE(storedValue(target.filePath("YAPGEREK.DB"),
                             "SELECT group_concat(name) FROM pragma_index_info('byname')")
                     .bytes,
                 QByteArray("ADI,TARIH"));
        // A record added through the engine takes the next number after the imported ones.
        table.append();
        table.fieldByName("PNO")->setAsString("30");
        table.post();
        QCOMPARE(storedValue(target.filePath("YAPGEREK.DB"), "SELECT max(NO) FROM YAPGEREK").bytes,
                 QByteArray("13"));

        // Two key fields, the first a whole number: together unique, an empty key kept empty.
        PxTable prices;
        prices.keyFields = 2;
        prices.fields = {{"Item", pxfShort, 2}, {"Shop", pxfAlpha, 10}, {"Price", pxfCurrency, 8}};
        // The first record's Item is empty, yet it remains part of the two-field key.
        prices.records = {{{}, QByteArray("x"), 1.0}, {1, QByteArray("a"), 2.5}, {1, QByteArray("b"), 3.0}};
        writeParadox(source.filePath("PRICES.DB"), prices);
        QCOMPARE(run({"import-paradox", source.filePath("PRICES.DB"), target.filePath("prices.db")}), 0);
        const QString file = target.filePath("prices.db");
        // The primary key index lists the two key fields in their order.
        QCOMPARE(storedValue(file, "SELECT group_concat(i.name) FROM pragma_index_list('prices') l, "
                                   "pragma_index_info(l.name) i WHERE l.origin = 'pk'")
                     .bytes,
                 QByteArray("Item,Shop"));
        QCOMPARE(storedValue(file, "SELECT count(*) FROM prices WHERE Item IS NULL").bytes, QByteArray("1"));

        // A key beside an AutoInc field: the AutoInc numbers records, the key stays unique.
        PxTable codes;
        codes.keyFields = 1;
        codes.fields = {{"Code", pxfAlpha, 6}, {"Serial", pxfAutoInc, 4}};
        codes.records = {{QByteArray("A1"), 4}, {QByteArray("B2"), 2}};
        writeParadox(source.filePath("CODES.DB"), codes);
        QCOMPARE(run({"import-paradox", source.filePath("CODES.DB"), target.filePath("codes.db")}), 0);
        // The key becomes a unique index named codes_key, since Serial, not Code, numbers the
        // records.
        QCOMPARE(storedValue(target.filePath("codes.db"),
                             "SELECT group_concat(i.name) FROM pragma_index_list('codes') l, "
                             "pragma_index_info(l.name) i WHERE l.name = 'codes_key' AND l.\"unique\"")
                     .bytes,
                 QByteArray("Code"));
        Table serials;
        openTable(serials, target.path(), "codes.db");
        QCOMPARE(serials.field(1)->dataType(), FieldType::AutoIncrement);
    }

    // Asked for, the records go in dictionary order of a text field, a key table among them; a table
    // numbered by an AutoInc field keeps its numbers and is refused the order.
    void dictionaryOrderOnRequest()
    {
        QTemporaryDir source;
        QTemporaryDir target;
        PxTable words;
        words.keyFields = 1;
        words.fields = {{"Code", pxfAlpha, 4}, {"Word", pxfAlpha, 12}};
        // The expected order puts Ábaco first, ignoring its accent, and ñandú after nube.
        words.records = {{QByteArray("1"), encoded("CP1252", "zorro")},
                         {QByteArray("2"), encoded("CP1252", "ñandú")},
                         {QByteArray("3"), encoded("CP1252", "nube")},
                         {QByteArray("4"), encoded("CP1252", "Ábaco")}};
        writeParadox(source.filePath("WORDS.DB"), words);
        QCOMPARE(run({"import-paradox", source.filePath("WORDS.DB"), target.filePath("words.db"),
                      "--dictionary-order", "word"}),
                 0);
        QCOMPARE(velorin::tests::valuesByRowid(target.filePath("words.db"), "Word"),
                 QStringList({"Ábaco", "nube", "ñandú", "zorro"}));
        velorin::tests::verifyDictionaryOrder(target.filePath("words.db"), "Word");

        PxTable numbered;
        numbered.fields = {{"NO", pxfAutoInc, 4}, {"Word", pxfAlpha, 12}};
        numbered.records = {{1, QByteArray("b")}, {2, QByteArray("a")}};
        writeParadox(source.filePath("NUMBERED.DB"), numbered);
        // Status 1 is a refusal. The AutoInc field NO must keep its numbers, so reordering is
        // refused.
        QCOMPARE(run({"import-paradox", source.filePath("NUMBERED.DB"), target.filePath("numbered.db"),
                      "--dictionary-order", "Word"}),
                 1);
        QVERIFY2(m_err.contains("cannot be written in dictionary order: its field NO numbers the records"),
                 qPrintable(m_err));
        // Naming a field the table lacks is refused too.
        QCOMPARE(run({"import-paradox", source.filePath("WORDS.DB"), target.filePath("other.db"),
                      "--dictionary-order", "Meaning"}),
                 1);
        QVERIFY2(m_err.contains("cannot be written in dictionary order: it has no field Meaning"),
                 qPrintable(m_err));
        // Neither refused run left its target, nor any hidden file ending in tmp.
        QCOMPARE(QDir(target.path()).entryList({"numbered*", "other*", ".*tmp"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // An index naming a missing field fails with 1. A malformed --index argument fails with 2. An
    // unknown encoding or an index taking the table's own name fails with 1.
    void badIndexesAreRefused()
    {
        QTemporaryDir source;
        QTemporaryDir target;
        PxTable px;
        px.fields = {{"PNO", pxfNumber, 8}};
        px.records = {{1.0}};
        writeParadox(source.filePath("E.DB"), px);
        QCOMPARE(run({"import-paradox", source.filePath("E.DB"), target.filePath("e.db"), "--index",
                      "pn1:PNO,NOPE"}),
                 1);
        QVERIFY2(m_err.contains("E.DB: the index pn1 names the field NOPE, which the table does not have"),
                 qPrintable(m_err));
        QCOMPARE(run({"import-paradox", source.filePath("E.DB"), target.filePath("e.db"), "--index", "pn1"}),
                 2);
        QVERIFY2(m_err.contains("'pn1' is not an index: give NAME:FIELD[,FIELD...]"), qPrintable(m_err));
        QCOMPARE(run({"import-paradox", source.filePath("E.DB"), target.filePath("e.db"), "--encoding",
                      "KLINGON"}),
                 1);
        QVERIFY2(m_err.contains("E.DB: unknown encoding 'KLINGON'"), qPrintable(m_err));
        // The index hasta is refused: it would take the name of the table HASTA.DB.
        QCOMPARE(run({"import-paradox", source.filePath("E.DB"), target.filePath("HASTA.DB"), "--index",
                      "hasta:PNO"}),
                 1);
        QCOMPARE(m_err, "velorin-db: " + target.filePath("HASTA.DB") +
                            ": the index hasta cannot take the table's own name; give it another\n");
        // None of the four runs left a file behind.
        QCOMPARE(filesIn(target.path()), QStringList());
    }

    // The target, given directly or through a link, would overwrite the table or its memo file.
    // The source column is the file the error must name.
    void aTableThatIsOneOfItsSourcesIsRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("source");
        QTest::newRow("the table") << "T.DB"
                                   << "T.DB";
        QTest::newRow("the memo file") << "T.MB"
                                       << "T.MB";
        // link.db is a symbolic link to T.MB, so writing the table would replace the memo file.
        QTest::newRow("a link to the memo file") << "link.db"
                                                 << "T.MB";
        // hard.db is a second name of T.DB itself.
        QTest::newRow("a hard link to the table") << "hard.db"
                                                  << "T.DB";
    }

    void aTableThatIsOneOfItsSourcesIsRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, source);
        QTemporaryDir dir;
        PxTable px;
        px.fields = {{"Word", pxfAlpha, 10}, {"Notes", pxfMemoBLOb, 11}};
        px.records = {{QByteArray("uno"), QByteArray(300, 'n')}};
        writeParadox(dir.filePath("T.DB"), px);
        // Both links are made in every row, even where the target does not use them.
        QVERIFY(QFile::link(dir.filePath("T.MB"), dir.filePath("link.db")));
        QVERIFY(hardLink(dir.filePath("T.DB"), dir.filePath("hard.db")));
        // The import must be refused and leave the folder exactly as the snapshot recorded it.
        verifyOwnSourceRefused({"import-paradox", dir.filePath("T.DB"), dir.filePath(table)}, dir.path(),
                               dir.filePath(table), dir.filePath(source));
    }

    // The header's field list is damaged in one place: a field's type byte, or the code page.
    void whatTheHeaderGetsWrongIsNamed_data()
    {
        QTest::addColumn<char>("from");
        QTest::addColumn<char>("to");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("expected");
        // Flag, declared Short with 2 bytes, is relabelled Logical.
        QTest::newRow("a Logical field of two bytes")
            << char(pxfShort) << char(pxfLogical) << 1252
            << "the field Flag is declared Logical with 2 bytes, which a Logical field cannot have; the "
               "table's header is damaged";
        // Code, Alpha with 3 bytes, is relabelled Memo.
        QTest::newRow("a memo field of three bytes")
            << char(pxfAlpha) << char(pxfMemoBLOb) << 1252
            << "the field Code is declared Memo with 3 bytes, which a Memo field cannot have; the table's "
               "header is damaged";
        // from equals to here, so no byte is patched; only the header's code page is unknown.
        QTest::newRow("an unknown code page")
            << char(0) << char(0) << 17638
            << "the header names the code page 17638, which velorin-db does not know; give the table's code "
               "page with --encoding";
    }

    void whatTheHeaderGetsWrongIsNamed()
    {
        QFETCH(char, from);
        QFETCH(char, to);
        QFETCH(int, codePage);
        QFETCH(QString, expected);
        QTemporaryDir source;
        QTemporaryDir target;
        PxTable px;
        px.codePage = codePage;
        px.fields = {{"Word", pxfAlpha, 10}, {"Code", pxfAlpha, 3}, {"Flag", pxfShort, 2}};
        px.records = {{QByteArray("uno"), QByteArray("a"), 0}, {QByteArray("dos"), QByteArray("b"), 1}};
        const QString path = source.filePath("T.DB");
        writeParadox(path, px);
        if (from != to) {
            // The fields' (type, size) pairs lie one after the other in the header.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray data = file.readAll();
            // The pairs of the three fields as written: the Code field's type lies 2 bytes in, the
            // Flag field's 4 bytes in.
            const QByteArray pairs("\x01\x0a\x01\x03\x03\x02", 6);
            const qsizetype at = data.indexOf(pairs);
            QVERIFY(at > 0);
            const qsizetype field = from == char(pxfShort) ? at + 4 : at + 2;
            // The byte must still hold the original type before it is changed, so a wrong offset
            // fails here.
            QCOMPARE(data[field], from);
            data[field] = to;
            file.seek(0);
            file.write(data);
        }
        QCOMPARE(run({"import-paradox", path, target.filePath("t.db")}), 1);
        QCOMPARE(m_err, "velorin-db: " + path + ": " + expected + "\n");
        QCOMPARE(filesIn(target.path()), QStringList());
        // The unknown code page is no obstacle once --encoding names one.
        if (codePage == 17638) {
            QCOMPARE(run({"import-paradox", path, target.filePath("t.db"), "--encoding", "1252"}), 0);
            QVERIFY2(m_out.contains("2 records, 3 fields, text from CP1252"), qPrintable(m_out));
        }
    }

    // A source that may only be read, owned by another user: the tool runs as user nobody
    // when the test runs as root (whom no permission binds).
    void aSourceThatCannotBeWrittenIsRead()
    {
        QTemporaryDir source;
        QTemporaryDir target;
        PxTable px;
        px.fields = {{"Word", pxfAlpha, 10}, {"Notes", pxfMemoBLOb, 11}};
        px.records = {{QByteArray("uno"), QByteArray(300, 'n')}, {QByteArray("dos"), QByteArray("short")}};
        writeParadox(source.filePath("T.DB"), px);
        // The files may only be read, and the folder may be listed and entered but not written.
        const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const auto browsable = readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(source.filePath("T.DB"), readOnly));
        QVERIFY(QFile::setPermissions(source.filePath("T.MB"), readOnly));
        QVERIFY(QFile::setPermissions(source.path(), browsable));
        // The target folder is writable by every user, so the tool can still write there after
        // dropping to user 65534.
        QVERIFY(QFile::setPermissions(target.path(),
                                      browsable | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
        // The source folder's files, sizes and digests must be unchanged by the import.
        const QStringList before = snapshot(source.path());
        QProcess process;
        // As root, the tool runs as user nobody, from a copy that user can reach.
        const ReachableTool tool;
        // Without the copy there is nothing the child can start, so the test fails here.
        QVERIFY(!tool.path().isEmpty());
        if (geteuid() == 0)
            process.setChildProcessModifier([] {
                // The child drops the group first, while it still may. A failure exits with 99,
                // which the parent turns into a skip.
                if (setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(99);
            });
        process.start(tool.path(), {"import-paradox", source.filePath("T.DB"), target.filePath("t.db")});
        // Waits up to 60 seconds for the tool.
        QVERIFY(process.waitForFinished(60'000));
        if (process.exitCode() == 99)
            QSKIP("cannot drop to user nobody");
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        // Reading alone must leave the source exactly as it was.
        QCOMPARE(snapshot(source.path()), before);
        Table table;
        openTable(table, target.path(), "t.db");
        // The 300-byte memo and the short one both come back.
        QCOMPARE(table.valueAt(0, 1).toString(), QString(300, 'n'));
        QCOMPARE(table.valueAt(1, 1).toString(), QStringLiteral("short"));
        // Write permission on the source folder is restored so that QTemporaryDir can remove it.
        QVERIFY(QFile::setPermissions(source.path(), browsable | QFile::WriteOwner));
    }

    // A byte that is not a character of the code page stops the import, naming the record, field
    // and byte. Another code page given with --encoding accepts it.
    void aByteOutsideTheCodePageStopsTheImport()
    {
        QTemporaryDir source;
        QTemporaryDir target;
        PxTable px;
        px.fields = {{"Word", pxfAlpha, 10}};
        px.records = {{QByteArray("fine")}, {QByteArray("bad\x81")}};
        writeParadox(source.filePath("W.DB"), px);
        QCOMPARE(run({"import-paradox", source.filePath("W.DB"), target.filePath("w.db")}), 1);
        QVERIFY2(
            m_err.contains("W.DB: record 2, field Word: byte 0x81 is not a character of CP1252; give the "
                           "right code page with --encoding"),
            qPrintable(m_err));
        // The failed import left no table.
        QCOMPARE(filesIn(target.path()), QStringList());
        // Under code page 850 the same byte decodes, giving "badü".
        QCOMPARE(
            run({"import-paradox", source.filePath("W.DB"), target.filePath("w.db"), "--encoding", "850"}),
            0);
        Table table;
        openTable(table, target.path(), "w.db");
        QCOMPARE(table.valueAt(1, 0).toString(), QStringLiteral("badü"));
    }

    void badSourcesFailNamingTheFileAndLeaveNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << "missing"
                                 << "T.DB: no such file";
        QTest::newRow("cut short") << "truncated"
                                   << "T.DB: the file is cut short";
        QTest::newRow("random bytes") << "random"
                                      << "T.DB: not a Paradox table";
        QTest::newRow("empty file") << "empty"
                                    << "T.DB: not a Paradox table";
        QTest::newRow("encrypted") << "encrypted"
                                   << "T.DB: the table is encrypted";
        QTest::newRow("a key from nowhere") << "key"
                                            << "T.DB: the table is encrypted";
        QTest::newRow("blocks in a circle")
            << "circle"
            << "T.DB: the file is damaged: its chain of data blocks runs in a circle";
        QTest::newRow("block chain out of the file") << "chain"
                                                     << "its chain of data blocks leads past its last block";
        QTest::newRow("record count that lies") << "count"
                                                << "T.DB: the file is damaged: its header counts 401 records";
        QTest::newRow("memo file missing") << "no-mb"
                                           << "T.MB: no such file";
        QTest::newRow("memo file cut short") << "short-mb"
                                             << "T.MB: a value lies beyond the end of the file";
        QTest::newRow("memo file a device") << "device-mb"
                                            << "T.MB: not a regular file (a device)";
        QTest::newRow("unreadable") << "unreadable"
                                    << "T.DB: cannot be read";
        QTest::newRow("the target is the source") << "same"
                                                  << "T.DB: the table would replace its own source";
    }

    // 400 records with 10-byte memos, and 3000-byte ones every seventh record. This spreads the
    // data over several blocks and fills the .MB file for the damages below.
    void badSourcesFailNamingTheFileAndLeaveNothing()
    {
        QFETCH(QString, damage);
        QFETCH(QString, expected);
        QTemporaryDir source;
        QTemporaryDir target;
        PxTable px;
        px.fields = {{"Word", pxfAlpha, 40}, {"Notes", pxfMemoBLOb, 11}};
        if (damage == "encrypted")
            px.password = "secret";
        for (int i = 0; i < 400; ++i)
            px.records << PxRecord{QByteArray("word ") + QByteArray::number(i),
                                   QByteArray(i % 7 ? 10 : 3000, 'n')};
        const QString path = source.filePath("T.DB");
        writeParadox(path, px);
        // Resizes a file to size bytes, cutting off its end.
        const auto cut = [](const QString& file, qint64 size) {
            QFile f(file);
            QVERIFY(f.resize(size));
        };
        if (damage == "missing")
            QVERIFY(QFile::remove(path));
        if (damage == "truncated")
            cut(path, QFileInfo(path).size() - 3000);
        if (damage == "random" || damage == "empty") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // A fixed seed of 11 makes the noise the same on every run.
            QRandomGenerator random(11);
            QByteArray noise(damage == "random" ? 8192 : 0, '\0');
            for (char& c : noise)
                c = char(random.bounded(256));
            f.write(noise);
        }
        if (damage == "key" || damage == "circle" || damage == "chain" || damage == "count") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray data = f.readAll();
            // Reads a little-endian 16-bit number at a byte offset of the file.
            const auto le16 = [&](int at) { return int(uchar(data[at])) | (int(uchar(data[at + 1])) << 8); };
            // The header's size, block size and the first data block's link to the next block
            // locate the data blocks.
            const int headerSize = le16(2);
            const int blockSize = int(uchar(data[5])) * 1024;
            const int second = le16(headerSize);
            // There must be a second block to point back from.
            QVERIFY(second > 1);
            if (damage == "key")
                data[0x5e] = 0x21;
            if (damage == "circle") {
                // The second block leads back to the first.
                const int at = headerSize + (second - 1) * blockSize;
                data[at] = 1;
                data[at + 1] = 0;
            }
            if (damage == "chain")
                data[headerSize] = char(0x7f);
            if (damage == "count")
                data[6] = char(uchar(data[6]) + 1);
            f.seek(0);
            f.write(data);
        }
        if (damage == "no-mb")
            QVERIFY(QFile::remove(source.filePath("T.MB")));
        if (damage == "device-mb") {
            QVERIFY(QFile::remove(source.filePath("T.MB")));
            // T.MB becomes a link to a device instead of a regular file.
            QVERIFY(QFile::link("/dev/zero", source.filePath("T.MB")));
        }
        if (damage == "short-mb")
            cut(source.filePath("T.MB"), QFileInfo(source.filePath("T.MB")).size() / 2);
        if (damage == "unreadable") {
            if (geteuid() == 0)
                QSKIP("root reads every file");
            // Only the owner may write, and nobody may read; root ignores this, hence the skip.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        // For "same" the table is written over the source itself.
        const QString table = damage == "same" ? path : target.filePath("T.DB");
        QCOMPARE(run({"import-paradox", path, table}), 1);
        QVERIFY2(m_err.startsWith("velorin-db: ") && m_err.contains(expected), qPrintable(m_err));
        // Every failure leaves the target folder empty.
        QCOMPARE(filesIn(target.path()), QStringList());
    }

    // Opening a Paradox table through the engine fails. The message gives an import command, and
    // that command, run as given, converts the table.
    void theEnginesRefusalGivesTheCommandThatConvertsTheTable()
    {
        QTemporaryDir source;
        QTemporaryDir target;
        PxTable exams;
        exams.codePage = 1254;
        exams.keyFields = 1;
        exams.fields = {{"NO", pxfAutoInc, 4}, {"PNO", pxfNumber, 8}, {"SIKAYETI", pxfAlpha, 150}};
        exams.records = {{1, 7.0, encoded("CP1254", "Baş ağrısı")}, {2, 3.0, encoded("CP1254", "Öksürük")}};
        writeParadox(source.filePath("YAPGEREK.DB"), exams);

        velorin::db::Aliases aliases;
        aliases.add("dorhasta", source.path());
        Table paradox;
        paradox.setAliases(aliases);
        paradox.setDatabaseName("dorhasta");
        paradox.setTableName("YAPGEREK.DB");
        // Open with the index pn1 and PNO as master fields. The message must turn these into
        // --index pn1:PNO.
        paradox.setIndexName("pn1");
        paradox.setMasterFields("PNO");
        const QString message = errorOf<velorin::EDatabaseError>([&] { paradox.open(); });
        const QString command = QStringLiteral("velorin-db import-paradox %1 DIR/YAPGEREK.DB --index pn1:PNO")
                                    .arg(source.filePath("YAPGEREK.DB"));
        QVERIFY2(message.contains("'" + command + "' and lead the alias 'dorhasta' to DIR"),
                 qPrintable(message));

        // The command as given, with DIR filled in.
        QStringList arguments = command.split(' ').mid(1);
        arguments[2].replace("DIR", target.path());
        QCOMPARE(run(arguments), 0);
        Table converted;
        openTable(converted, target.path(), "YAPGEREK.DB", "pn1");
        // In pn1 order, PNO 3 comes before PNO 7.
        QCOMPARE(converted.valueAt(0, 2).toString(), QStringLiteral("Öksürük"));
        QCOMPARE(converted.valueAt(1, 2).toString(), QStringLiteral("Baş ağrısı"));
    }
};

// Runs the test class through the program's own test main.
VELORIN_TEST_MAIN_CORE(TestParadoxImporter)
#include "test_ParadoxImporter.moc"
