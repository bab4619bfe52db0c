// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// The main window's settings store when it holds a placement the user cannot reach or
// cannot be read at all.
#include "shell/MainForm.h"

#include "ExpectedErrors.h"
#include "TestMain.h"
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <QTest>

using velorin::shell::PageRegistry;
using velorin::shell::TfrmMain;

// Shares one temporary folder and one empty registry across its test functions, so every test only
// opens and closes the window and builds no page.
class TestMainFormSettings : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    PageRegistry m_registry;

    // The same file each run; init keeps it from leaking between tests.
    QString settings() const { return m_dir.filePath(QStringLiteral("velorin.ini")); }

    // Truncate replaces any old content; the file closes when QFile goes out of scope, before any
    // window reads it.
    void writeSettings(const QByteArray& content) const
    {
        QFile file(settings());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private Q_SLOTS:
    // Qt Test runs this before every test function, removing the store and its .bad copy.
    void init()
    {
        QFile::remove(settings());
        QFile::remove(settings() + ".bad");
    }

    // Offsets are from the screen's right and bottom edges (or from the window's width when
    // negative); a window keeps its place only while its title row and 100 pixels of its
    // width lie on the screen.
    void placementNeedsAUsablePartOnScreen_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("kept");
        QTest::newRow("one pixel at the bottom right") << "corner" << false;
        QTest::newRow("100 pixels at the right edge") << "right-100" << true;
        QTest::newRow("99 pixels at the right edge") << "right-99" << false;
        QTest::newRow("100 pixels at the left edge") << "left-100" << true;
        QTest::newRow("99 pixels at the left edge") << "left-99" << false;
        QTest::newRow("title row at the bottom edge") << "bottom-24" << true;
        QTest::newRow("title row cut at the bottom edge") << "bottom-23" << false;
        QTest::newRow("title row above the screen") << "above" << false;
        QTest::newRow("far off every screen") << "far" << false;
        QTest::newRow("inside the screen") << "inside" << true;
    }

    void placementNeedsAUsablePartOnScreen()
    {
        QFETCH(QString, where);
        QFETCH(bool, kept);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The frame width comes from a probe window with its own INI file, so the store under test
        // stays untouched.
        int width = 0;
        {
            TfrmMain probe(m_registry, m_dir.filePath("probe.ini"));
            probe.show();
            width = probe.frameGeometry().width();
        }
        // For a screen spanning x 0 to 1279, right-100 stores x 1180, leaving pixels 1180 to 1279
        // (100 pixels) on screen. left-100 uses the probe width so that the window's last 100
        // pixels sit on screen.
        const QHash<QString, QPoint> positions{
            {"corner", screen.bottomRight()},
            {"right-100", {screen.right() + 1 - 100, screen.top() + 10}},
            {"right-99", {screen.right() + 1 - 99, screen.top() + 10}},
            {"left-100", {screen.left() + 100 - width, screen.top() + 10}},
            {"left-99", {screen.left() + 99 - width, screen.top() + 10}},
            {"bottom-24", {screen.left() + 10, screen.bottom() + 1 - 24}},
            {"bottom-23", {screen.left() + 10, screen.bottom() + 1 - 23}},
            {"above", {screen.left() + 10, screen.top() - 1}},
            {"far", {40000, -40000}},
            {"inside", screen.topLeft() + QPoint(20, 30)},
        };
        // Every row's key is in the table, so value() never falls back to its default point.
        const QPoint stored = positions.value(where);
        {
            QSettings store(settings(), QSettings::IniFormat);
            store.setValue("frmMainFormState/Left", stored.x());
            store.setValue("frmMainFormState/Top", stored.y());
            store.setValue("frmMainFormState/Saved", 1);
        }
        TfrmMain w(m_registry, settings());
        w.show();
        // Each rejected placement falls back to the primary screen's top-left.
        QCOMPARE(w.pos(), kept ? stored : screen.topLeft());
    }

    void unreadableSettingsAreKeptAsideAndSavedAfresh_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("section never closed") << QByteArray("[frmMainFormState\nLeft=5\n");
        QTest::newRow("binary") << QByteArray("[tbrMain\x00\xff\xfe[[\x01", 13);
    }

    void unreadableSettingsAreKeptAsideAndSavedAfresh()
    {
        QFETCH(QByteArray, content);
        // Created first, so it also catches reports made while the window opens and closes.
        velorin::testing::ExpectedErrors errors;
        writeSettings(content);
        {
            TfrmMain w(m_registry, settings());
            w.show();
            w.move(60, 70);
            QVERIFY(w.close());
        }
        // One report, naming the path both as the original and as the .bad copy.
        QCOMPARE(
            errors.take(),
            QStringList() << QStringLiteral(
                                 "The settings file %1 is not in a readable format; it was kept as %1.bad "
                                 "and the settings are saved afresh")
                                 .arg(settings()));
        QFile bad(settings() + ".bad");
        QVERIFY(bad.open(QIODevice::ReadOnly));
        // The .bad copy holds the original bytes unchanged.
        QCOMPARE(bad.readAll(), content);
        {
            const QSettings store(settings(), QSettings::IniFormat);
            // The fresh store parses cleanly and holds the new position and the 12-control layout.
            QCOMPARE(store.status(), QSettings::NoError);
            QCOMPARE(store.value("frmMainFormState/Left").toInt(), 60);
            QCOMPARE(store.value("tbrMain/Count").toInt(), 12);
        }
        // The next run reads what was saved and has nothing to report.
        TfrmMain again(m_registry, settings());
        again.show();
        QCOMPARE(again.pos(), QPoint(60, 70));
        QVERIFY(again.close());
        // The second window reads the new store and reports nothing.
        QCOMPARE(errors.take(), QStringList());
    }
};

VELORIN_TEST_MAIN(TestMainFormSettings)

#include "test_MainFormSettings.moc"
