// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorOf.h"
#include "LinkedClinicTables.h"
#include "ServerClinicFixture.h"
#include "TableSteps.h"
#include "TestMain.h"
#include "db/Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

using velorin::db::DataSetState;
using velorin::db::Table;
// The table helpers of TableSteps.h and errorOf.
using namespace velorin::tests;

namespace {

// The examination table of one workstation: its own table, so its own connection.
struct Workstation
{
    Table exams;
    // On the record whose ADI is `name`, else on the first.
    explicit Workstation(const ServerClinicFixture& fx, const QString& name = {})
    {
        openOn(fx, exams);
        if (!name.isEmpty())
            moveTo(name);
    }
    // To the record whose ADI is `name`.
    void moveTo(const QString& name)
    {
        exams.first();
        while (current(exams, QStringLiteral("ADI")) != name && !exams.eof())
            exams.next();
    }
};

// Reception and an examination room, each with the examination page's two tables, both on
// the second patient (examinations b and c).
struct ReceptionAndRoom
{
    LinkedClinicTables reception;
    LinkedClinicTables room;
    explicit ReceptionAndRoom(const ServerClinicFixture& fx) : reception(fx), room(fx)
    {
        reception.open();
        room.open();
        reception.patients->next();
        room.patients->next();
    }
};

// The sockets this process has open, by descriptor.
QSet<int> openSockets()
{
    QSet<int> sockets;
    char target[64];
    for (const QString& entry : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
        const QByteArray path = QStringLiteral("/proc/self/fd/%1").arg(entry).toLatin1();
        const ssize_t length = readlink(path.constData(), target, sizeof target - 1);
        if (length > 0 && QByteArray(target, int(length)).startsWith("socket:"))
            sockets.insert(entry.toInt());
    }
    return sockets;
}

const QString changed = QStringLiteral("The record was changed by another user since it was read");
const QString deleted = QStringLiteral("The record was deleted by another user since it was read");

// NOs a helper printed, one a line, and its error line if any.
struct HelperOutput
{
    QStringList numbers;
    QString error;
};

HelperOutput outputOf(QProcess& helper)
{
    HelperOutput output;
    const QByteArray printed = helper.readAllStandardOutput();
    const qsizetype error = printed.indexOf("error: ");
    if (error >= 0)
        output.error = QString::fromUtf8(printed.mid(error + 7));
    for (const QByteArray& line : printed.left(error >= 0 ? error : printed.size()).split('\n')) {
        if (!line.isEmpty())
            output.numbers << QString::fromUtf8(line);
    }
    return output;
}

} // namespace

// Several workstations on one server table: each with its own connection, as two programs
// on two computers would be.
class TestWorkstations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        VELORIN_REQUIRE_PG_SERVER();
        QVERIFY2(ServerClinicFixture::server().running(), qPrintable(ServerClinicFixture::server().error()));
    }

    void init()
    {
        if (!ServerClinicFixture::server().accepting())
            QVERIFY2(ServerClinicFixture::server().restart(),
                     qPrintable(ServerClinicFixture::server().error()));
    }

    // Both edit the same record: the first save wins, the second is refused and keeps what
    // its user typed; Cancel then shows what the first stored.
    void sameRecordEditedByBoth()
    {
        ServerClinicFixture fx;
        Workstation a(fx, QStringLiteral("b"));
        Workstation b(fx, QStringLiteral("b"));
        a.exams.edit();
        b.exams.edit();
        write(a.exams, QStringLiteral("SIKAYETI"), QStringLiteral("from A"));
        write(b.exams, QStringLiteral("SIKAYETI"), QStringLiteral("from B"));
        a.exams.post();
        const QString message = errorOf([&] { b.exams.post(); });
        QVERIFY2(message.contains(changed) && message.contains(QStringLiteral("YAPGEREK.DB")),
                 qPrintable(message));
        QCOMPARE(b.exams.state(), DataSetState::Edit);
        QCOMPARE(current(b.exams, QStringLiteral("SIKAYETI")), QStringLiteral("from B"));
        QCOMPARE(fx.query({}, QStringLiteral("SELECT SIKAYETI FROM YAPGEREK WHERE ADI = 'b'")),
                 QStringList{"from A"});
        // Trying again changes nothing: the record read is still not the one stored.
        QVERIFY(errorOf([&] { b.exams.post(); }).contains(changed));

        b.exams.cancel();
        QTRY_COMPARE_WITH_TIMEOUT(current(b.exams, QStringLiteral("SIKAYETI")), QStringLiteral("from A"),
                                  1000);
        QCOMPARE(current(b.exams, QStringLiteral("ADI")), QStringLiteral("b"));
        // Now B edits what A stored, and that save goes through.
        b.exams.edit();
        write(b.exams, QStringLiteral("SIKAYETI"), QStringLiteral("from B"));
        b.exams.post();
        QCOMPARE(fx.query({}, QStringLiteral("SELECT SIKAYETI FROM YAPGEREK WHERE ADI = 'b'")),
                 QStringList{"from B"});
    }

    // An edit against a delete, either way round: nothing is lost silently.
    void editAgainstDelete_data()
    {
        QTest::addColumn<bool>("deleteFirst");
        QTest::newRow("deleted, then the edit saved") << true;
        QTest::newRow("edit saved, then the delete") << false;
    }

    void editAgainstDelete()
    {
        QFETCH(bool, deleteFirst);
        ServerClinicFixture fx;
        Workstation a(fx, QStringLiteral("b"));
        Workstation b(fx, QStringLiteral("b"));
        b.exams.edit();
        write(b.exams, QStringLiteral("SIKAYETI"), QStringLiteral("typed"));
        if (deleteFirst) {
            a.exams.deleteRecord();
            const QString message = errorOf([&] { b.exams.post(); });
            QVERIFY2(message.contains(deleted), qPrintable(message));
            QCOMPARE(b.exams.state(), DataSetState::Edit);
            QCOMPARE(current(b.exams, QStringLiteral("SIKAYETI")), QStringLiteral("typed"));
            b.exams.cancel();
            QTRY_COMPARE_WITH_TIMEOUT(column(b.exams, QStringLiteral("ADI")), QStringList({"a", "c"}), 1000);
        } else {
            b.exams.post();
            const QString message = errorOf([&] { a.exams.deleteRecord(); });
            QVERIFY2(message.contains(changed) && message.contains(QStringLiteral("delete")),
                     qPrintable(message));
            QCOMPARE(fx.query({}, QStringLiteral("SELECT SIKAYETI FROM YAPGEREK WHERE ADI = 'b'")),
                     QStringList{"typed"});
            // Seen the change, A may delete it.
            QTRY_COMPARE_WITH_TIMEOUT(current(a.exams, QStringLiteral("SIKAYETI")), QStringLiteral("typed"),
                                      1000);
            a.exams.deleteRecord();
            QCOMPARE(fx.query({}, QStringLiteral("SELECT count(*) FROM YAPGEREK WHERE ADI = 'b'")),
                     QStringList{"0"});
        }
    }

    // Eight workstations save 500 examinations each at the same time: the server numbers
    // them, no number twice, and every saved record is there.
    void concurrentInsertsGetDistinctNumbers()
    {
        ServerClinicFixture fx;
        std::vector<std::unique_ptr<QProcess>> helpers;
        for (int i = 0; i < 8; ++i) {
            helpers.push_back(std::make_unique<QProcess>());
            helpers.back()->start(QStringLiteral(PG_WRITER_HELPER),
                                  {ServerClinicFixture::connectionString(), QStringLiteral("500")});
        }
        QSet<QString> numbers;
        int saved = 0;
        for (auto& helper : helpers) {
            QVERIFY(helper->waitForFinished(120000));
            const HelperOutput output = outputOf(*helper);
            QVERIFY2(output.error.isEmpty(), qPrintable(output.error));
            QCOMPARE(helper->exitCode(), 0);
            QCOMPARE(output.numbers.size(), 500);
            saved += int(output.numbers.size());
            for (const QString& number : output.numbers)
                numbers.insert(number);
        }
        QCOMPARE(saved, 4000);
        QCOMPARE(numbers.size(), 4000);
        QCOMPARE(
            fx.query({}, QStringLiteral("SELECT count(*), count(DISTINCT NO) FROM YAPGEREK WHERE NO > 3")),
            QStringList{"4000|4000"});
        const QStringList stored = fx.query({}, QStringLiteral("SELECT NO FROM YAPGEREK WHERE NO > 3"));
        QCOMPARE(QSet<QString>(stored.begin(), stored.end()), numbers);
    }

    // A new examination saved at one workstation appears at the other within a second, with
    // no action there; a record pending there holds it back until it is settled.
    void otherWorkstationSeesNewExaminations()
    {
        ServerClinicFixture fx;
        ReceptionAndRoom both(fx);
        LinkedClinicTables& reception = both.reception;
        LinkedClinicTables& room = both.room;
        QCOMPARE(column(*room.exams, QStringLiteral("ADI")), QStringList({"b", "c"}));

        reception.exams->insert();
        write(*reception.exams, QStringLiteral("ADI"), QStringLiteral("d"));
        reception.exams->post();
        QTRY_COMPARE_WITH_TIMEOUT(column(*room.exams, QStringLiteral("ADI")), QStringList({"b", "c", "d"}),
                                  1000);
        QCOMPARE(current(*room.patients, QStringLiteral("ADI")), QStringLiteral("Ömer"));

        room.exams->edit();
        write(*room.exams, QStringLiteral("SIKAYETI"), QStringLiteral("typed in the room"));
        reception.exams->insert();
        write(*reception.exams, QStringLiteral("ADI"), QStringLiteral("e"));
        reception.exams->post();
        QTest::qWait(300);
        QCOMPARE(room.exams->state(), DataSetState::Edit);
        QCOMPARE(current(*room.exams, QStringLiteral("SIKAYETI")), QStringLiteral("typed in the room"));
        QCOMPARE(room.exams->recordCount(), 3);
        room.exams->post();
        QTRY_COMPARE_WITH_TIMEOUT(column(*room.exams, QStringLiteral("ADI")),
                                  QStringList({"b", "c", "d", "e"}), 1000);
        QCOMPARE(fx.query({}, QStringLiteral("SELECT SIKAYETI FROM YAPGEREK WHERE ADI = 'b'")),
                 QStringList{"typed in the room"});

        // A new patient appears in the patient list too.
        fx.run({}, QStringLiteral("INSERT INTO HASTA VALUES (4, 4, 'Can', 'Ak'); NOTIFY hasta"));
        QTRY_COMPARE_WITH_TIMEOUT(room.patients->recordCount(), 4, 1000);
    }

    // What one workstation stores appears at the other in place: the records the other shows
    // for its current patient, in their order, its cursor on the record it stood on (or on the
    // same row when that one is gone), the patient list untouched.
    void othersWritesAppearInPlace_data()
    {
        // What reception writes: the patient, the examination (none: a new one), the field
        // (none: the examination is deleted) and its value.
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("shown");
        // ADI and SIKAYETI of the room's current examination.
        QTest::addColumn<QStringList>("standing");

        // The examination room stands on patient 2, on examination c ("ateş").
        QTest::newRow("inserted for the current patient")
            << QStringList{"2", "", "ADI", "d"} << QStringList{"b", "c", "d"} << QStringList{"c", "ateş"};
        QTest::newRow("inserted for another patient")
            << QStringList{"1", "", "ADI", "d"} << QStringList{"b", "c"} << QStringList{"c", "ateş"};
        QTest::newRow("current record updated") << QStringList{"2", "c", "SIKAYETI", "nezle"}
                                                << QStringList{"b", "c"} << QStringList{"c", "nezle"};
        QTest::newRow("moved to the current patient, in index order")
            << QStringList{"1", "a", "PNO", "2"} << QStringList{"b", "a", "c"} << QStringList{"c", "ateş"};
        QTest::newRow("moved away from the current patient")
            << QStringList{"2", "b", "PNO", "3"} << QStringList{"c"} << QStringList{"c", "ateş"};
        QTest::newRow("current record deleted: the same row")
            << QStringList{"2", "c", "", ""} << QStringList{"b"} << QStringList{"b", "öksürük"};
    }

    void othersWritesAppearInPlace()
    {
        QFETCH(QStringList, written);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, standing);
        const QString& patient = written[0];
        const QString& exam = written[1];
        const QString& field = written[2];
        const QString& value = written[3];
        const QString& currentName = standing[0];
        const QString& currentComplaint = standing[1];

        ServerClinicFixture fx;
        ReceptionAndRoom both(fx);
        LinkedClinicTables& reception = both.reception;
        LinkedClinicTables& room = both.room;
        room.exams->last();
        QCOMPARE(current(*room.exams, QStringLiteral("ADI")), QStringLiteral("c"));
        QSignalSpy patientsChanged(room.patients.get(), &Table::recordsChanged);

        reception.patients->first();
        while (current(*reception.patients, QStringLiteral("PNO")) != patient)
            reception.patients->next();
        if (exam.isEmpty()) {
            reception.exams->insert();
        } else {
            while (current(*reception.exams, QStringLiteral("ADI")) != exam)
                reception.exams->next();
            if (!field.isEmpty())
                reception.exams->edit();
        }
        if (field.isEmpty())
            reception.exams->deleteRecord();
        else
            write(*reception.exams, field, value);
        if (!field.isEmpty())
            reception.exams->post();

        QTRY_COMPARE_WITH_TIMEOUT(column(*room.exams, QStringLiteral("ADI")), shown, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(current(*room.exams, QStringLiteral("ADI")), currentName, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(current(*room.exams, QStringLiteral("SIKAYETI")), currentComplaint, 1000);
        QCOMPARE(current(*room.patients, QStringLiteral("PNO")), QStringLiteral("2"));
        QCOMPARE(patientsChanged.count(), 0);
        // What the room now holds is what it writes against: its own save goes through.
        room.exams->edit();
        write(*room.exams, QStringLiteral("SIKAYETI"), QStringLiteral("from the room"));
        room.exams->post();
        QCOMPARE(
            fx.query({}, QStringLiteral("SELECT SIKAYETI FROM YAPGEREK WHERE ADI = '%1'").arg(currentName)),
            QStringList{"from the room"});
    }

    // Another record changed while one is pending: the pending one keeps what was typed and the
    // change shows once it is stored.
    void changesWaitForThePendingRecord()
    {
        ServerClinicFixture fx;
        Workstation reception(fx);
        Workstation room(fx);
        room.moveTo(QStringLiteral("a"));
        room.exams.edit();
        write(room.exams, QStringLiteral("SIKAYETI"), QStringLiteral("typed"));
        // Changed without a word: only the records named are read again.
        fx.run({}, QStringLiteral("UPDATE YAPGEREK SET SIKAYETI = 'unannounced' WHERE ADI = 'b'"));
        reception.moveTo(QStringLiteral("c"));
        reception.exams.edit();
        write(reception.exams, QStringLiteral("SIKAYETI"), QStringLiteral("nezle"));
        reception.exams.post();
        reception.exams.deleteRecord();
        reception.moveTo(QStringLiteral("a"));
        reception.exams.insert();
        write(reception.exams, QStringLiteral("ADI"), QStringLiteral("d"));
        reception.exams.post();
        QTest::qWait(200);
        QCOMPARE(room.exams.state(), DataSetState::Edit);
        QCOMPARE(current(room.exams, QStringLiteral("SIKAYETI")), QStringLiteral("typed"));
        QCOMPARE(column(room.exams, QStringLiteral("ADI")), QStringList({"b", "a", "c"}));

        room.exams.post();
        QTRY_COMPARE_WITH_TIMEOUT(column(room.exams, QStringLiteral("ADI")), QStringList({"b", "a", "d"}),
                                  1000);
        QCOMPARE(current(room.exams, QStringLiteral("ADI")), QStringLiteral("a"));
        QCOMPARE(current(room.exams, QStringLiteral("SIKAYETI")), QStringLiteral("typed"));
        room.moveTo(QStringLiteral("b"));
        QCOMPARE(current(room.exams, QStringLiteral("SIKAYETI")), QStringLiteral("öksürük"));
    }

    // A notification that does not say which record changed (an older program's, or one
    // whose key did not fit) has the whole table read again.
    void notificationsWithoutARecordReloadAll_data()
    {
        QTest::addColumn<QString>("payload");
        const std::pair<const char*, const char*> rows[] = {{"empty", ""},
                                                            {"not a record", "U[\"2"},
                                                            {"a key of two fields", "U[\"2\",\"3\"]"},
                                                            {"another kind", "X[\"2\"]"}};
        for (const auto& [name, payload] : rows)
            QTest::newRow(name) << QString::fromLatin1(payload);
    }

    void notificationsWithoutARecordReloadAll()
    {
        QFETCH(QString, payload);
        ServerClinicFixture fx;
        Workstation room(fx, QStringLiteral("b"));
        fx.run({}, QStringLiteral("INSERT INTO YAPGEREK (ADI, PNO) VALUES ('d', 1);"
                                  "UPDATE YAPGEREK SET SIKAYETI = 'nezle' WHERE ADI = 'b';"
                                  "SELECT pg_notify('yapgerek', '%1')")
                       .arg(payload));
        QTRY_COMPARE_WITH_TIMEOUT(column(room.exams, QStringLiteral("ADI")),
                                  QStringList({"b", "a", "c", "d"}), 1000);
        QCOMPARE(current(room.exams, QStringLiteral("ADI")), QStringLiteral("b"));
        QCOMPARE(current(room.exams, QStringLiteral("SIKAYETI")), QStringLiteral("nezle"));
    }

    // Reloading a whole table leaves the event loop free: a timer is served before the records
    // read show, and the records are those stored.
    void reloadLeavesTheEventLoopFree()
    {
        ServerClinicFixture fx;
        fx.run({}, QStringLiteral(
                       "INSERT INTO YAPGEREK (ADI, PNO) SELECT 'x', 3 FROM generate_series(1, 20000)"));
        LinkedClinicTables room(fx);
        room.open();
        room.patients->next();
        fx.run({}, QStringLiteral("INSERT INTO YAPGEREK (ADI, PNO) VALUES ('d', 2)"));
        int ticks = 0;
        int ticksBeforeShown = -1;
        QTimer ticker;
        ticker.setInterval(1);
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        connect(room.exams.get(), &Table::recordsChanged, [&] {
            if (ticksBeforeShown < 0)
                ticksBeforeShown = ticks;
        });
        room.exams->refresh();
        QCoreApplication::processEvents();
        QCOMPARE(column(*room.exams, QStringLiteral("ADI")), QStringList({"b", "c"}));
        ticker.start();
        QTRY_COMPARE_WITH_TIMEOUT(column(*room.exams, QStringLiteral("ADI")), QStringList({"b", "c", "d"}),
                                  5000);
        QVERIFY2(ticksBeforeShown > 0, qPrintable(QString::number(ticksBeforeShown)));
        room.patients->next();
        QCOMPARE(room.exams->recordCount(), 20000);
    }

    // A workstation that only looks on follows again after the server was restarted, with
    // no action of its own.
    void idleWorkstationFollowsAfterARestart()
    {
        ServerClinicFixture fx;
        ReceptionAndRoom both(fx);
        LinkedClinicTables& reception = both.reception;
        LinkedClinicTables& room = both.room;
        ServerClinicFixture::server().stop();
        QVERIFY(ServerClinicFixture::server().restart());
        QTest::qWait(100);
        reception.exams->insert();
        write(*reception.exams, QStringLiteral("ADI"), QStringLiteral("d"));
        reception.exams->post();
        QTRY_COMPARE_WITH_TIMEOUT(column(*room.exams, QStringLiteral("ADI")), QStringList({"b", "c", "d"}),
                                  5000);
        // Listening again: the next change comes as fast as ever.
        reception.exams->insert();
        write(*reception.exams, QStringLiteral("ADI"), QStringLiteral("e"));
        reception.exams->post();
        QTRY_COMPARE_WITH_TIMEOUT(column(*room.exams, QStringLiteral("ADI")),
                                  QStringList({"b", "c", "d", "e"}), 1000);
    }

    // The server stores a new record but its answer is lost: saving again does not store it a
    // second time.
    void lostAnswerDoesNotStoreTwice()
    {
        ServerClinicFixture fx;
        // Slow enough to cut the connection while the server works on the record.
        fx.run({}, QStringLiteral(
                       "CREATE FUNCTION slow() RETURNS trigger AS $$ BEGIN PERFORM pg_sleep(0.4); "
                       "RETURN NEW; END $$ LANGUAGE plpgsql;"
                       "CREATE TRIGGER slow BEFORE INSERT ON yapgerek FOR EACH ROW EXECUTE FUNCTION slow()"));
        const QSet<int> before = openSockets();
        Workstation a(fx);
        const QSet<int> own = openSockets() - before;
        QCOMPARE(own.size(), 1);
        a.exams.insert();
        write(a.exams, QStringLiteral("ADI"), QStringLiteral("once"));
        // The answer can no longer be read; the server still commits, then finds its client gone.
        std::thread cut([fd = *own.begin()] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            ::shutdown(fd, SHUT_RD);
        });
        const QString message = errorOf([&] { a.exams.post(); });
        cut.join();
        QVERIFY2(message.contains(QStringLiteral("the connection to the database server was lost")),
                 qPrintable(message));
        QCOMPARE(a.exams.state(), DataSetState::Insert);

        // At once, while the server may still be storing it.
        a.exams.post();
        const QStringList stored = fx.query({}, QStringLiteral("SELECT NO FROM YAPGEREK WHERE ADI = 'once'"));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(a.exams.state(), DataSetState::Browse);
        QCOMPARE(fx.query({}, QStringLiteral("SELECT NO FROM YAPGEREK WHERE ADI = 'once'")), stored);
        QCOMPARE(current(a.exams, QStringLiteral("NO")), stored.front());

        // A record that was never stored is stored on the next try, once.
        a.exams.insert();
        write(a.exams, QStringLiteral("ADI"), QStringLiteral("twice"));
        fx.run({}, QStringLiteral("DROP TRIGGER slow ON yapgerek"));
        fx.run({}, QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                  "WHERE pid <> pg_backend_pid() AND datname = 'clinic'"));
        QVERIFY(!errorOf([&] { a.exams.post(); }).isEmpty());
        a.exams.post();
        QCOMPARE(fx.query({}, QStringLiteral("SELECT count(*) FROM YAPGEREK WHERE ADI = 'twice'")),
                 QStringList{"1"});
    }

    // The server killed outright while a workstation saves: after its restart every record
    // whose save was confirmed is there.
    void serverKilledDuringSaves()
    {
        ServerClinicFixture fx;
        QProcess helper;
        helper.start(QStringLiteral(PG_WRITER_HELPER),
                     {ServerClinicFixture::connectionString(), QStringLiteral("0")});
        QByteArray printed;
        while (printed.count('\n') < 200 && helper.waitForReadyRead(30000))
            printed += helper.readAllStandardOutput();
        ServerClinicFixture::server().kill();
        QVERIFY(helper.waitForFinished(30000));
        QCOMPARE(helper.exitCode(), 1);
        const QByteArray rest = helper.readAllStandardOutput();
        QVERIFY2(rest.contains("error: ") && rest.contains("connection to the database server was lost"),
                 rest.constData());
        QVERIFY2(ServerClinicFixture::server().restart(), qPrintable(ServerClinicFixture::server().error()));

        QStringList confirmed;
        for (const QByteArray& line : (printed + rest).split('\n')) {
            bool number = false;
            line.toInt(&number);
            if (number)
                confirmed << QString::fromUtf8(line);
        }
        QVERIFY(confirmed.size() >= 200);
        velorin::db::PgConnection check;
        QVERIFY(check.open(ServerClinicFixture::connectionString()));
        const auto stored =
            check.exec(QStringLiteral("SELECT count(*) FROM yapgerek WHERE no = ANY($1::int[])"),
                       {QStringLiteral("{%1}").arg(confirmed.join(QLatin1Char(',')))});
        QVERIFY2(stored.ok(), qPrintable(stored.errorMessage()));
        QCOMPARE(stored.text(0, 0).toInt(), int(confirmed.size()));
    }

    // The connection lost while a record is pending: the save says so and keeps the record;
    // the next save connects again and stores it. A loss noticed while idle costs no message.
    void lostConnection_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("noticedWhileIdle");
        QTest::newRow("server restarted, found by the save") << "restart" << false;
        QTest::newRow("session ended by the server, found by the save") << "terminate" << false;
        QTest::newRow("server restarted, noticed while idle") << "restart" << true;
    }

    void lostConnection()
    {
        QFETCH(QString, how);
        QFETCH(bool, noticedWhileIdle);
        ServerClinicFixture fx;
        Workstation a(fx);
        a.exams.insert();
        write(a.exams, QStringLiteral("ADI"), QStringLiteral("kept"));
        if (how == QLatin1String("restart")) {
            ServerClinicFixture::server().stop();
            QVERIFY(ServerClinicFixture::server().restart());
        } else {
            fx.run({}, QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                      "WHERE pid <> pg_backend_pid() AND datname = 'clinic'"));
        }
        if (noticedWhileIdle) {
            QTest::qWait(200);
        } else {
            const QString message = errorOf([&] { a.exams.post(); });
            QVERIFY2(message.contains(QStringLiteral("the connection to the database server was lost")) &&
                         message.contains(QStringLiteral("the next action connects again")),
                     qPrintable(message));
            QCOMPARE(a.exams.state(), DataSetState::Insert);
            QCOMPARE(current(a.exams, QStringLiteral("ADI")), QStringLiteral("kept"));
        }
        a.exams.post();
        QCOMPARE(a.exams.state(), DataSetState::Browse);
        QCOMPARE(fx.query({}, QStringLiteral("SELECT count(*) FROM YAPGEREK WHERE ADI = 'kept'")),
                 QStringList{"1"});
    }

    // A server that cannot be reached at all: the save says so and keeps the record.
    void unreachableServerKeepsTheRecord()
    {
        ServerClinicFixture fx;
        Workstation a(fx);
        a.exams.insert();
        write(a.exams, QStringLiteral("ADI"), QStringLiteral("kept"));
        ServerClinicFixture::server().stop();
        QTest::qWait(100);
        const QString message = errorOf([&] { a.exams.post(); });
        QVERIFY2(message.contains(QStringLiteral("the database server cannot be reached")),
                 qPrintable(message));
        QCOMPARE(a.exams.state(), DataSetState::Insert);
        QVERIFY(ServerClinicFixture::server().restart());
        a.exams.post();
        QCOMPARE(fx.query({}, QStringLiteral("SELECT count(*) FROM YAPGEREK WHERE ADI = 'kept'")),
                 QStringList{"1"});
    }
};

VELORIN_TEST_MAIN_CORE(TestWorkstations)
#include "test_Workstations.moc"
