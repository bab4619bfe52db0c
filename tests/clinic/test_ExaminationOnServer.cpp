// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ClinicGenerator.h"
#include "ExaminationWindow.h"
#include "PgServer.h"
#include "TableCopier.h"
#include "TestMain.h"
#include "db/PgConnection.h"
#include "db/Table.h"
#include "widgets/core/TApplication.h"
#include "widgets/data/TDBMemo.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <memory>

using namespace velorin;
using velorin::widgets::TApplication;

namespace {

PgServer& server()
{
    static PgServer pg;
    static const bool started = pg.start() && pg.createDatabase(QStringLiteral("clinic"));
    Q_UNUSED(started);
    return pg;
}

// The clinic tables as velorin-db makes them, on the server, reached through the alias
// dorhasta of an aliases file with a server= line.
class ServerClinic
{
public:
    ServerClinic()
    {
        const QString connection = server().connectionString(QStringLiteral("clinic"));
        if (!m_db.open(connection) ||
            !m_db.exec(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public")).ok())
            qFatal("cannot reach the test server: %s", qPrintable(m_db.errorMessage()));
        QDir(m_dir.path()).mkdir(QStringLiteral("made"));
        const QDir made(m_dir.filePath(QStringLiteral("made")));
        tools::ClinicGenerator::create(made.path(), 0);
        tools::TableCopier::copyFilesToServer(
            {made.filePath(QStringLiteral("HASTA.DB")), made.filePath(QStringLiteral("YAPGEREK.DB"))},
            connection);
        const QString ini = m_dir.filePath(QStringLiteral("aliases.ini"));
        QFile file(ini);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the aliases file");
        QTextStream(&file) << "[dorhasta]\nserver=" << connection << "\n";
        file.close();
        qputenv("VELORIN_ALIASES", ini.toLocal8Bit());
        run(QStringLiteral("INSERT INTO \"HASTA\" (\"NO\", \"PNO\", \"ADI\", \"SOYADI\") VALUES "
                           "(1, 101, 'Ayşe', 'Yılmaz'), (2, 102, 'Mehmet', 'Öztürk');"
                           "INSERT INTO \"YAPGEREK\" (\"PNO\", \"ADI\", \"SOYADI\", \"TARIH\", \"SIKAYETI\") "
                           "VALUES (101, 'Ayşe', 'Yılmaz', '2026-03-01', 'ilk')"));
    }
    ~ServerClinic() { qunsetenv("VELORIN_ALIASES"); }

    void run(const QString& sql) const
    {
        if (!m_db.exec(sql).ok())
            qFatal("fixture SQL failed: %s", qPrintable(sql));
    }

    // A value stored on the server, read with the server's own client library.
    QStringList stored(const QString& sql) const
    {
        const auto result = m_db.exec(sql);
        QStringList rows;
        for (int r = 0; r < result.rows(); ++r)
            rows << (result.isNull(r, 0) ? QStringLiteral("<null>") : result.text(r, 0));
        return rows;
    }

private:
    QTemporaryDir m_dir;
    db::PgConnection m_db;
};

// One workstation: the real main window with the examination page. Two of them take turns,
// so each step begins by making this one the active window.
struct Workstation : ExaminationWindow
{
    void activate() const
    {
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }
    void clickButton(const char* name) const
    {
        activate();
        ExaminationWindow::clickButton(name);
    }
    void clickNavigator(widgets::TDBNavigator::NavigateButton button) const
    {
        activate();
        ExaminationWindow::clickNavigator("DBNavigator1", button);
    }
    void typeInto(const char* name, const QString& text) const
    {
        activate();
        ExaminationWindow::typeInto(name, text);
    }
    QString memo() const { return control<widgets::TDBMemo>("DBMemo1")->toPlainText(); }
};

} // namespace

// The examination page on a server alias, as on a table folder: type, save, delete, start
// again; and two workstations on the same records.
class TestExaminationOnServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        VELORIN_REQUIRE_PG_SERVER();
        QVERIFY2(server().running(), qPrintable(server().error()));
    }

    void init()
    {
        m_errors.clear();
        TApplication::instance()->setErrorHandler([this](const QString& m) { m_errors << m; });
    }

    void typeSaveDeleteAndStartAgain()
    {
        ServerClinic clinic;
        {
            Workstation w;
            QCOMPARE(w.rows(), 1);
            w.clickButton("Button1");
            QCOMPARE(w.page->examinations()->state(), db::DataSetState::Insert);
            w.typeInto("DBMemo1", QStringLiteral("Baş ağrısı, İĞNE"));
            w.typeInto("DBEdit3", QStringLiteral("12/11/2026"));
            w.clickButton("RzBitBtn1");
            QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
            QCOMPARE(w.page->examinations()->state(), db::DataSetState::Browse);
            QCOMPARE(w.rows(), 2);
            QCOMPARE(
                clinic.stored(QStringLiteral("SELECT \"SIKAYETI\" || ' ' || \"TARIH\" || ' ' || \"ADI\" FROM "
                                             "\"YAPGEREK\" WHERE \"NO\" = 2")),
                QStringList{"Baş ağrısı, İĞNE 2026-12-11 00:00:00 Ayşe"});

            // "Muayene Sil" deletes the current examination at once.
            w.clickButton("RzBitBtn2");
            QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
            QCOMPARE(w.rows(), 1);
            QCOMPARE(clinic.stored(QStringLiteral("SELECT count(*) FROM \"YAPGEREK\"")), QStringList{"1"});

            w.clickButton("Button1");
            w.typeInto("DBMemo1", QStringLiteral("kalır"));
            w.typeInto("DBEdit3", QStringLiteral("12/12/2026"));
            w.clickButton("RzBitBtn1");
            QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
        }
        // The program started again shows what was stored; the server numbered on.
        Workstation again;
        QCOMPARE(again.rows(), 2);
        QCOMPARE(clinic.stored(QStringLiteral("SELECT \"NO\" FROM \"YAPGEREK\" ORDER BY 1")),
                 QStringList({"1", "3"}));
        again.page->examinations()->last();
        QCOMPARE(again.memo(), QStringLiteral("kalır"));
    }

    // Two workstations: what one saves appears at the other without any action there; the
    // same examination edited at both, the second save is refused and nothing is lost.
    void twoWorkstations()
    {
        ServerClinic clinic;
        Workstation reception;
        Workstation room;
        QCOMPARE(room.rows(), 1);

        reception.clickButton("Button1");
        reception.typeInto("DBMemo1", QStringLiteral("yeni"));
        reception.typeInto("DBEdit3", QStringLiteral("12/11/2026"));
        reception.clickButton("RzBitBtn1");
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
        QTRY_COMPARE_WITH_TIMEOUT(room.rows(), 2, 1000);

        // Both edit the first examination through the record navigator.
        reception.page->examinations()->first();
        room.page->examinations()->first();
        QCOMPARE(room.memo(), QStringLiteral("ilk"));
        reception.clickNavigator(widgets::TDBNavigator::nbEdit);
        room.clickNavigator(widgets::TDBNavigator::nbEdit);
        reception.typeInto("DBMemo1", QStringLiteral(" resepsiyon"));
        room.typeInto("DBMemo1", QStringLiteral(" oda"));
        reception.clickButton("RzBitBtn1");
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
        room.clickButton("RzBitBtn1");
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(
            m_errors[0].contains(QStringLiteral("The record was changed by another user since it was read")),
            qPrintable(m_errors[0]));
        QCOMPARE(room.page->examinations()->state(), db::DataSetState::Edit);
        QCOMPARE(room.memo(), QStringLiteral("ilk oda"));
        QCOMPARE(clinic.stored(QStringLiteral("SELECT \"SIKAYETI\" FROM \"YAPGEREK\" WHERE \"NO\" = 1")),
                 QStringList{"ilk resepsiyon"});

        // "Vazgeç" drops the room's edit and shows what the reception stored.
        room.clickButton("RzBitBtn4");
        QTRY_COMPARE_WITH_TIMEOUT(room.memo(), QStringLiteral("ilk resepsiyon"), 1000);
        QCOMPARE(room.rows(), 2);
    }

private:
    QStringList m_errors;
};

int main(int argc, char** argv)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return velorin::testing::runWidgetTests(argc, argv, &velorin::testing::makeTest<TestExaminationOnServer>);
}

#include "test_ExaminationOnServer.moc"
