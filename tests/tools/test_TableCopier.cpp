// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "PgRows.h"
#include "PgServer.h"
#include "SqlFixture.h"
#include "TestMain.h"
#include "ToolTest.h"
#include "db/PgCatalog.h"
#include "db/PgConnection.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using velorin::db::FieldType;
using velorin::db::PgCatalog;
using velorin::db::PgConnection;

namespace {

// Every row of a query on a table file, each as its values joined by '|' (NULL as <null>).
QStringList fileRows(const QString& path, const QString& sql)
{
    // The file is opened read-only, so reading it for a comparison cannot change it. The handle is
    // closed on every path below, including a failed prepare.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    QStringList rows;
    // A failing prepare, such as a query on a missing table, becomes a single "error: ..." row. A
    // comparison against expected rows then fails and shows the SQLite message.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList values;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // The type is checked per value rather than per column, because SQLite stores a
                // type with each value. NULL maps to the marker so it differs from an empty
                // string. Floats are printed with 17 significant digits, so 0.30000000000000004
                // stays distinct from 0.3 after a round trip.
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL)
                    values << QStringLiteral("<null>");
                else if (sqlite3_column_type(stmt, c) == SQLITE_FLOAT)
                    values << QString::number(sqlite3_column_double(stmt, c), 'g', 17);
                else
                    values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            }
            rows << values.join(QLatin1Char('|'));
        }
    } else {
        rows << QStringLiteral("error: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // sqlite3_finalize accepts a null statement, so this line is reached after a failed prepare
    // too.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// This is the server-side counterpart of fileRows. It uses the same <null> marker, so lists from a
// file and from the server compare directly.
QStringList serverRows(const PgConnection& connection, const QString& sql)
{
    return velorin::tests::pgRows(connection, sql, QStringLiteral("<null>"));
}

} // namespace

// Runs the velorin-db commands copy-table and create-clinic against a PostgreSQL server started
// for this test case. run(), m_out and m_err come from ToolTest.
class TestTableCopier : public velorin::tests::ToolTest
{
    Q_OBJECT
private Q_SLOTS:
    // The server and the clinic database are set up once for the whole test case. Every test
    // reuses them through m_db.
    void initTestCase()
    {
        VELORIN_REQUIRE_PG_SERVER();
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        QVERIFY2(m_server.createDatabase(QStringLiteral("clinic")), qPrintable(m_server.error()));
        QVERIFY(m_db.open(m_server.connectionString(QStringLiteral("clinic"))));
    }

    void init()
    {
        // Before each test, recreating public removes every table and index earlier tests made.
        // Any "already has a table" or "already exists" error then comes only from the current
        // test's own setup.
        QVERIFY(m_db.exec(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public")).ok());
    }

    // The sample clinic on a server: both tables with the fields the engine expects, pn1,
    // examination numbers from the server that go on after the generated ones.
    void createClinicOnServer()
    {
        const QString server = m_server.connectionString(QStringLiteral("clinic"));
        QCOMPARE(run({"create-clinic", "--server", server, "--patients", "30"}), 0);
        QVERIFY2(m_out.contains(QStringLiteral("HASTA with 30 patients")), qPrintable(m_out));
        QCOMPARE(serverRows(m_db, "SELECT count(*) FROM \"HASTA\""), QStringList{"30"});
        // The tool chooses the examination count, so it is read back from the server and then
        // looked for in the printed summary.
        const QString examinations = serverRows(m_db, "SELECT count(*) FROM \"YAPGEREK\"").value(0);
        QVERIFY(m_out.contains(QStringLiteral("YAPGEREK with %1 examinations").arg(examinations)));

        const auto hasta = PgCatalog::findTable(m_db, QStringLiteral("HASTA"));
        const auto yapgerek = PgCatalog::findTable(m_db, QStringLiteral("YAPGEREK"));
        QVERIFY(hasta && yapgerek);
        const auto patientFields = PgCatalog::fields(m_db, *hasta);
        // The catalog must report 52 fields for HASTA. Field 2 must be ADI, text of size 25, and
        // the primary key must be field 0 alone.
        QCOMPARE(int(patientFields.size()), 52);
        QCOMPARE(patientFields[2].name, QStringLiteral("ADI"));
        QCOMPARE(patientFields[2].type, FieldType::Text);
        QCOMPARE(patientFields[2].size, 25);
        QCOMPARE(PgCatalog::primaryKey(m_db, *hasta), std::vector<int>{0});
        const auto examinationFields = PgCatalog::fields(m_db, *yapgerek);
        QCOMPARE(examinationFields[0].type, FieldType::AutoIncrement);
        QCOMPARE(examinationFields[17].name, QStringLiteral("TARIH"));
        QCOMPARE(examinationFields[17].type, FieldType::DateTime);
        // The index pn1 on YAPGEREK must cover only field 4.
        QCOMPARE(PgCatalog::indexFields(m_db, *yapgerek, QStringLiteral("pn1")), std::vector<int>{4});
        // The insert names only PNO, so the server's sequence supplies NO. With 120 generated
        // examinations it must return 121, which shows the sequence was moved past the generated
        // numbers.
        QCOMPARE(serverRows(m_db, "INSERT INTO \"YAPGEREK\" (\"PNO\") VALUES (1001) RETURNING \"NO\""),
                 QStringList{QString::number(examinations.toInt() + 1)});

        // Never over tables that may hold real records.
        QCOMPARE(run({"create-clinic", "--server", server}), 1);
        // The second run has no --patients and must exit 1. The 30 rows from the first run must
        // still be there afterwards.
        QVERIFY2(m_err.contains(QStringLiteral("already has a table 'HASTA'")), qPrintable(m_err));
        QCOMPARE(serverRows(m_db, "SELECT count(*) FROM \"HASTA\""), QStringList{"30"});
    }

    // A file to the server and back gives the same table: fields, keys, indexes and every
    // value, also the awkward ones.
    void roundTripKeepsEverything()
    {
        SqlFixture files;
        // The values stress the copy in several ways. They include an integer beyond 32 bits, a
        // double that needs 17 digits, and text with tab, newline and backslashes. There is
        // non-ASCII text, and a date both without and with a time. There is the text '\N', which
        // PostgreSQL's text COPY format reads as NULL. Both NULL and an empty string appear in the
        // same column.
        files.run(
            QStringLiteral("T.DB"),
            QStringLiteral(
                "CREATE TABLE T (NO INTEGER PRIMARY KEY AUTOINCREMENT, N INTEGER, X DOUBLE, "
                "S VARCHAR(20), D TIMESTAMP, M TEXT);"
                "CREATE UNIQUE INDEX byS ON T (S, N);"
                "CREATE INDEX pn1 ON T (X);"
                "INSERT INTO T VALUES (3, -9000000000, 0.30000000000000004, 'tab\tline\nback\\\\slash', "
                "'2024-03-05', 'Şükrü İğdır ☃');"
                "INSERT INTO T VALUES (7, NULL, NULL, NULL, '2024-03-05T10:30:00', NULL);"
                "INSERT INTO T VALUES (8, 0, 1e300, '\\N', NULL, '');"));
        const QString server = m_server.connectionString(QStringLiteral("clinic"));
        // The target has the form server:CONNINFO:TABLE, the form the usage message in usageErrors
        // names.
        QCOMPARE(run({"copy-table", files.filePath("T.DB"), "server:" + server + ":T"}), 0);
        QVERIFY2(m_out.contains(QStringLiteral("server table 'T': 3 records, 2 indexes")), qPrintable(m_out));
        // The connection string may name more than the user wants printed.
        QVERIFY(!m_out.contains(server));

        // Writing into a back/ subfolder lets the name T.DB repeat without hitting the refusal of
        // an existing file.
        const QString back = files.filePath(QStringLiteral("back/T.DB"));
        QVERIFY(QDir().mkpath(files.filePath(QStringLiteral("back"))));
        QCOMPARE(run({"copy-table", "server:" + server + ":T", back}), 0);
        const QString all = QStringLiteral("SELECT * FROM T ORDER BY NO");
        QCOMPARE(fileRows(back, all), fileRows(files.filePath("T.DB"), all));
        // The copied-back schema checks that names are quoted and that uniqueness is kept.
        // AUTOINCREMENT must bring sqlite_sequence back with the table. ORDER BY name sorts by
        // byte value: "T" (0x54), "byS" (0x62), "pn1" (0x70), then "sqlite_sequence".
        QCOMPARE(
            fileRows(back, "SELECT sql FROM sqlite_master ORDER BY name"),
            QStringList({"CREATE TABLE \"T\" (\"NO\" INTEGER PRIMARY KEY AUTOINCREMENT, \"N\" INTEGER, "
                         "\"X\" DOUBLE, \"S\" VARCHAR(20), \"D\" TIMESTAMP, \"M\" TEXT)",
                         "CREATE UNIQUE INDEX \"byS\" ON \"T\" (\"S\", \"N\")",
                         "CREATE INDEX \"pn1\" ON \"T\" (\"X\")", "CREATE TABLE sqlite_sequence(name,seq)"}));
        // The server numbers new records on from the highest copied one.
        QCOMPARE(serverRows(m_db, "INSERT INTO \"T\" (\"N\") VALUES (1) RETURNING \"NO\""), QStringList{"9"});
    }

    // The target is made whole or not at all, and never replaces a table.
    void failuresLeaveNothing_data()
    {
        // Each row gives SQL to run on the server first (empty for none) and the target. In the
        // target, '@' stands for the connection string or for the fixture folder. The last column
        // is a piece of the expected error.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("error");
        QTest::newRow("server table exists") << "CREATE TABLE t (a integer)"
                                             << "server:@:T"
                                             << "the server already has a table 't'";
        // Found only after every record was sent: the whole transaction goes back.
        QTest::newRow("index name taken") << "CREATE TABLE other (a integer); CREATE INDEX pn1 ON other (a)"
                                          << "server:@:T"
                                          << "relation \"pn1\" already exists";
        // '@T.DB' resolves to the source file itself, so the target always exists.
        QTest::newRow("file exists") << QString() << "@T.DB"
                                     << "already exists";
        // In libpq, a host that begins with '/' names a Unix socket folder, and this folder does
        // not exist.
        QTest::newRow("server cannot be reached") << QString() << "server:host=/nonexistent dbname=x:T"
                                                  << "cannot connect to the server";
        // The body also checks that the password's value never appears in the error.
        QTest::newRow("password in the connection string") << QString() << "server:dbname=x password=secret:T"
                                                           << "holds a password";
    }

    void failuresLeaveNothing()
    {
        QFETCH(QString, sql);
        QFETCH(QString, target);
        QFETCH(QString, error);
        SqlFixture files;
        files.run(QStringLiteral("T.DB"),
                  QStringLiteral("CREATE TABLE T (NO INTEGER PRIMARY KEY, X DOUBLE);"
                                 "CREATE INDEX pn1 ON T (X); INSERT INTO T VALUES (1, 2)"));
        if (!sql.isEmpty())
            QVERIFY(m_db.exec(sql).ok());
        // Only '@' is replaced, so targets written out in full pass through unchanged.
        target.replace(QLatin1Char('@'), target.startsWith(QLatin1String("server"))
                                             ? m_server.connectionString(QStringLiteral("clinic"))
                                             : files.path() + QLatin1Char('/'));
        // Every table and index in public is listed before the run. An equal list afterwards shows
        // the tool left nothing behind, even where the clash came after all records were sent.
        const QStringList before =
            serverRows(m_db, "SELECT relname FROM pg_class WHERE relkind IN ('r', 'i') "
                             "AND relnamespace = 'public'::regnamespace ORDER BY 1");
        // For a file target, the existing file is the source itself. Its rows are read before and
        // after the run to show it was not overwritten.
        const QString existing = target.startsWith(QLatin1String("server")) ? QString() : target;
        const QStringList fileBefore =
            existing.isEmpty() ? QStringList() : fileRows(existing, "SELECT * FROM T");
        QCOMPARE(run({"copy-table", files.filePath("T.DB"), target}), 1);
        QVERIFY2(m_err.contains(error), qPrintable(m_err));
        QVERIFY(!m_err.contains(QStringLiteral("secret")));
        QCOMPARE(serverRows(m_db, "SELECT relname FROM pg_class WHERE relkind IN ('r', 'i') "
                                  "AND relnamespace = 'public'::regnamespace ORDER BY 1"),
                 before);
        if (!existing.isEmpty())
            QCOMPARE(fileRows(existing, "SELECT * FROM T"), fileBefore);
    }

    // A wrong command line exits with 2: too few arguments, a server target without a table part,
    // or a folder given together with --server. A run that fails on a real file exits with 1 and
    // names the path in its error.
    void usageErrors()
    {
        QCOMPARE(run({"copy-table", "a.db"}), 2);
        QCOMPARE(run({"copy-table", "a.db", "server:T"}), 2);
        QVERIFY(m_err.contains(QStringLiteral("server:CONNINFO:TABLE")));
        QCOMPARE(run({"create-clinic", "dir", "--server", "dbname=x"}), 2);
        QCOMPARE(run({"copy-table", "/nonexistent/T.DB", "b.db"}), 1);
        QVERIFY2(m_err.contains(QStringLiteral("/nonexistent")), qPrintable(m_err));
    }

private:
    // m_server owns the server process for the whole test case. m_db is one connection, kept open
    // across tests, that checks what the tool did.
    PgServer m_server;
    PgConnection m_db;
};

VELORIN_TEST_MAIN_CORE(TestTableCopier)
#include "test_TableCopier.moc"
