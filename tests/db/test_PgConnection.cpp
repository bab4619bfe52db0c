// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "PgServer.h"
#include "TestMain.h"
#include "db/PgConnection.h"
#include "db/PgListener.h"
#include "db/PgReconnector.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using velorin::db::PgConnection;
using velorin::db::PgListener;
using velorin::db::PgReconnector;

// All tests share one server, started in initTestCase and restarted in init whenever an earlier
// test left it stopped.
class TestPgConnection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        VELORIN_REQUIRE_PG_SERVER();
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        // Database "t" is the one the tests connect to. No database "missing" is ever created.
        QVERIFY2(m_server.createDatabase(QStringLiteral("t")), qPrintable(m_server.error()));
    }

    void init()
    {
        // Tests that stop the server leave it stopped.
        if (!m_server.accepting())
            QVERIFY2(m_server.restart(), qPrintable(m_server.error()));
    }

    void refusedConnectionSaysWhy()
    {
        PgConnection connection;
        // The server refuses the unknown database, and its reason appears in errorMessage. A
        // refused open is neither open nor broken.
        QVERIFY(!connection.open(m_server.connectionString(QStringLiteral("missing"))));
        QVERIFY2(connection.errorMessage().contains(QStringLiteral("\"missing\" does not exist")),
                 qPrintable(connection.errorMessage()));
        QVERIFY(!connection.isOpen());
        QVERIFY(!connection.isBroken());
    }

    // Waiting for a server that vanished is bounded unless the connection string says otherwise;
    // a URI works as well as key=value pairs.
    void waitingForTheServerIsBounded_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("uri");
        QTest::addColumn<QString>("connectTimeout");
        QTest::addColumn<QString>("userTimeout");
        // Without settings in the connection string, connect_timeout is 10 and tcp_user_timeout
        // 15000. A value given in the string wins: 3 in the second row and 500 in the last, where
        // connect_timeout stays 10.
        QTest::newRow("defaults") << "" << false << "10"
                                  << "15000";
        QTest::newRow("its own time-out") << "connect_timeout=3" << false << "3"
                                          << "15000";
        QTest::newRow("URI") << "" << true << "10"
                             << "15000";
        QTest::newRow("URI with its own") << "tcp_user_timeout=500" << true << "10"
                                          << "500";
    }

    void waitingForTheServerIsBounded()
    {
        QFETCH(QString, extra);
        QFETCH(bool, uri);
        QFETCH(QString, connectTimeout);
        QFETCH(QString, userTimeout);
        // In the URI form the socket directory is percent-encoded into the host part, so its
        // slashes are not read as the start of the path. extra becomes the query. In key=value
        // form, extra is appended after a space.
        const QString info = uri ? QStringLiteral("postgresql://%1@%2/t%3")
                                       .arg(m_server.superuser(),
                                            QString::fromUtf8(QUrl::toPercentEncoding(m_server.socketDir())),
                                            extra.isEmpty() ? QString() : QLatin1Char('?') + extra)
                                 : m_server.connectionString(QStringLiteral("t")) + QLatin1Char(' ') + extra;
        PgConnection connection;
        QVERIFY2(connection.open(info), qPrintable(connection.errorMessage()));
        QCOMPARE(connection.setting(QStringLiteral("dbname")), QStringLiteral("t"));
        QCOMPARE(connection.setting(QStringLiteral("connect_timeout")), connectTimeout);
        QCOMPARE(connection.setting(QStringLiteral("tcp_user_timeout")), userTimeout);
        // keepalives_idle has no column: every row expects 30.
        QCOMPARE(connection.setting(QStringLiteral("keepalives_idle")), QStringLiteral("30"));
    }

    // Values travel as parameters: quotes, NULL and text beyond Latin-1 come back as they went.
    void parametersRoundTrip()
    {
        PgConnection connection;
        QVERIFY2(connection.open(m_server.connectionString(QStringLiteral("t"))),
                 qPrintable(connection.errorMessage()));
        // Quotes, a statement fragment and letters beyond Latin-1 would break the SQL if spliced
        // into it; sent as a parameter, the text must come back unchanged.
        const QString text = QStringLiteral("Şükrü'; DROP TABLE x; -- \"İğdır\"");
        // std::nullopt is sent as SQL NULL. "41" is cast to int, 1 is added, and "42" comes back
        // as text.
        const auto result = connection.exec(QStringLiteral("SELECT $1::text, $2::text, $3::int + 1"),
                                            {text, std::nullopt, QStringLiteral("41")});
        QVERIFY2(result.ok(), qPrintable(result.errorMessage()));
        QCOMPARE(result.text(0, 0), text);
        QVERIFY(result.isNull(0, 1));
        QCOMPARE(result.text(0, 2), QStringLiteral("42"));
        // Dates come back in ISO order whatever the server's default style.
        const auto date = connection.exec(QStringLiteral("SELECT '2024-03-05 10:30'::timestamp"));
        QCOMPARE(date.text(0, 0), QStringLiteral("2024-03-05 10:30:00"));

        const auto failed = connection.exec(QStringLiteral("SELECT * FROM \"no such table\""));
        QVERIFY(!failed.ok());
        // 42P01 is PostgreSQL's SQLSTATE for an undefined table. The failed statement does not
        // mark the connection broken.
        QCOMPARE(failed.sqlState(), QStringLiteral("42P01"));
        QVERIFY(failed.errorMessage().contains(QStringLiteral("no such table")));
        QVERIFY(!connection.isBroken());
    }

    void quotedIdentifiersKeepCase()
    {
        QCOMPARE(PgConnection::quoted(QStringLiteral("YAPGEREK")), QStringLiteral("\"YAPGEREK\""));
        // Wraps the name in double quotes so its case is kept, and doubles an inner quote: a"b
        // becomes "a""b".
        QCOMPARE(PgConnection::quoted(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    }

    // A restarted server ends the session: the connection says so, and reconnecting brings
    // back a working session, prepared statements made anew.
    void reconnectAfterServerRestart()
    {
        PgConnection connection;
        QVERIFY(connection.open(m_server.connectionString(QStringLiteral("t"))));
        const QString sql = QStringLiteral("SELECT $1::int * 2");
        QCOMPARE(connection.execPrepared(QStringLiteral("double"), sql, {QStringLiteral("4")}).text(0, 0),
                 QStringLiteral("8"));
        // A restart ends the session on the server side, and the prepared statement "double" with
        // it.
        m_server.stop();
        QVERIFY(m_server.restart());
        // The first use after the restart fails and marks the connection broken; the test expects
        // no automatic retry.
        const auto lost = connection.execPrepared(QStringLiteral("double"), sql, {QStringLiteral("5")});
        QVERIFY(!lost.ok());
        QVERIFY(connection.isBroken());
        QVERIFY2(connection.reconnect(), qPrintable(connection.errorMessage()));
        QVERIFY(!connection.isBroken());
        // The same name works after reconnect and gives 5 * 2 = 10, so the statement was prepared
        // anew on the new session.
        const auto again = connection.execPrepared(QStringLiteral("double"), sql, {QStringLiteral("5")});
        QVERIFY2(again.ok(), qPrintable(again.errorMessage()));
        QCOMPARE(again.text(0, 0), QStringLiteral("10"));
    }

    // A notification sent by another connection arrives through the event loop, with the
    // sender's server process; one taken in with a statement's answer is handed on too.
    void notificationsArrive()
    {
        PgConnection listening;
        PgConnection sending;
        QVERIFY(listening.open(m_server.connectionString(QStringLiteral("t"))));
        QVERIFY(sending.open(m_server.connectionString(QStringLiteral("t"))));
        PgListener listener(listening);
        QVERIFY(listener.listen(QStringLiteral("YAPGEREK")));
        QSignalSpy spy(&listener, &PgListener::notified);

        QVERIFY(sending.exec(QStringLiteral("NOTIFY \"YAPGEREK\", 'I:17'")).ok());
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("YAPGEREK"));
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("I:17"));
        // The third argument of the signal is the server process of the connection that sent it.
        QCOMPARE(spy.at(0).at(2).toInt(), sending.backendPid());

        // Other channels and other letter case are other channels.
        QVERIFY(sending.exec(QStringLiteral("NOTIFY yapgerek")).ok());
        QVERIFY(!spy.wait(200));

        // Own notifications come with the own server process.
        QVERIFY(listening.exec(QStringLiteral("NOTIFY \"YAPGEREK\", 'own'")).ok());
        // Sent on the listening connection itself, the notification comes in with the statement's
        // answer. deliverQueued hands it on at once, so the count is 2 without waiting.
        listener.deliverQueued();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(2).toInt(), listening.backendPid());
    }

    void lostConnectionIsReported()
    {
        PgConnection connection;
        QVERIFY(connection.open(m_server.connectionString(QStringLiteral("t"))));
        PgListener listener(connection);
        QVERIFY(listener.listen(QStringLiteral("c")));
        QSignalSpy lost(&listener, &PgListener::connectionLost);
        m_server.stop();
        // Stopping the server is noticed through the event loop, before any statement is sent.
        QVERIFY(lost.wait(5000));
        QVERIFY(connection.isBroken());

        // After reconnecting, listening starts again on the new socket.
        QVERIFY(m_server.restart());
        QVERIFY(connection.reconnect());
        // The order is reconnect, then rearm, then listen again, because the reconnected session
        // has a new socket.
        listener.rearm();
        QVERIFY(listener.listen(QStringLiteral("c")));
        QSignalSpy spy(&listener, &PgListener::notified);
        PgConnection sending;
        QVERIFY(sending.open(m_server.connectionString(QStringLiteral("t"))));
        QVERIFY(sending.exec(QStringLiteral("NOTIFY c, 'back'")).ok());
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("back"));
    }

    // A stopped server is waited for in the background and reported once it is back.
    void reconnectorWaitsForTheServer()
    {
        PgReconnector reconnector(m_server.connectionString(QStringLiteral("t")));
        QSignalSpy reachable(&reconnector, &PgReconnector::reachable);
        m_server.stop();
        // Started while the server is down: for 400 ms nothing is reported and the reconnector
        // stays active.
        reconnector.start(50);
        QVERIFY(!reachable.wait(400));
        QVERIFY(reconnector.active());
        QVERIFY(m_server.restart());
        QVERIFY(reachable.wait(5000));
        // One reachable signal only, after which the reconnector stops.
        QCOMPARE(reachable.count(), 1);
        QVERIFY(!reconnector.active());
    }

private:
    PgServer m_server;
};

VELORIN_TEST_MAIN_CORE(TestPgConnection)
#include "test_PgConnection.moc"
