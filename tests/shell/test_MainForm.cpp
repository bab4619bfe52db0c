// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ExpectedErrors.h"
#include "TestMain.h"
#include "runtime/EDatabaseError.h"
#include "shell/MainForm.h"
#include "widgets/controls/TRzToolbar.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using velorin::shell::PageRegistry;
using velorin::shell::TfrmMain;
using velorin::testing::ExpectedErrors;
using velorin::widgets::TFrame;

namespace {

// Qt Test cases drive a TfrmMain built over a page registry and an INI path in a temporary folder.
// They check that the window opens on the welcome sheet, that menu actions and toolbar buttons
// select sheets with exactly one check mark, and that each page is built once on its first
// request. They also check that placement and toolbar layout round-trip through the settings file,
// and that failures are reported without unwinding. Fixture gives every sheet with a page class a
// factory that counts its calls, and FakeWidgetForm stands in for the widgets window. Each test
// declares its Fixture before its window, so the window is destroyed first and never outlives the
// registry or folder it uses.
struct Fixture
{
    // Removed with the fixture, so each test starts with no settings file unless it writes one
    // itself.
    QTemporaryDir dir;
    PageRegistry registry;
    // Factory calls per page class name; value() reads an absent class as 0, while operator[] in
    // the factory inserts 0 before the increment.
    QHash<QString, int> created;

    Fixture()
    {
        // Tags whose pageClass is empty are skipped and get no factory.
        for (int tag = 0; tag < TfrmMain::SheetCount; ++tag) {
            const QString cls = TfrmMain::pageClass(tag);
            if (cls.isEmpty())
                continue;
            // Captures this, so these factories must not run after the Fixture is gone; cls is
            // captured by value so each factory keeps its own name.
            registry.addPage(cls, [this, cls] {
                ++created[cls];
                auto page = std::make_unique<TFrame>();
                // The object name is the class name, so a test can tell which factory built a
                // page.
                page->setObjectName(cls);
                return page;
            });
        }
    }
    // The path lies inside dir, so the file exists only once something writes it; the quit-button
    // test relies on that.
    QString settings() const { return dir.filePath(QStringLiteral("velorin.ini")); }
};

// A stand-in for the widgets window: tells its host when it closes, then deletes itself.
class FakeWidgetForm : public QWidget
{
public:
    // Keeps host by reference, so the host must outlive the form.
    explicit FakeWidgetForm(velorin::widgets::WidgetFormHost& host) : m_host(host)
    {
        // Closing then deletes the form through deleteLater, which is why
        // widgetsWindowIsOneInstance waits with QTRY for its QPointer to go null.
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        m_host.WidgetFormClosed();
        QWidget::closeEvent(e);
    }

private:
    velorin::widgets::WidgetFormHost& m_host;
};

// Searches all descendants by object name and returns null when none matches.
QAction* menuAction(TfrmMain& w, const QString& name)
{
    return w.findChild<QAction*>(name);
}

// On failure QVERIFY returns only from this helper, so the click is skipped while the calling test
// carries on.
void clickButton(TfrmMain& w, const char* name)
{
    auto* button = w.findChild<QToolButton*>(QLatin1String(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Sums over all SheetCount actions; the tests expect 1, showing the actions act as one exclusive
// group.
int checkedCount(TfrmMain& w)
{
    int n = 0;
    for (int i = 0; i < TfrmMain::SheetCount; ++i)
        n += w.action(i)->isChecked() ? 1 : 0;
    return n;
}

} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsOnWelcomeWithNoPages()
    {
        Fixture f;
        TfrmMain w(f.registry, f.settings());
        // Compared exactly, trailing space included.
        QCOMPARE(w.windowTitle(), QStringLiteral("Velorin Espanol to English "));
        QCOMPARE(w.pgcWorkArea()->currentIndex(), int(TfrmMain::tabWelcome));
        QVERIFY(w.action(TfrmMain::tabWelcome)->isChecked());
        QCOMPARE(checkedCount(w), 1);
        // No factory ran: opening on the welcome sheet builds no registry page.
        QVERIFY(f.created.isEmpty());
        QCOMPARE(w.pgcWorkArea()->count(), 14);
        for (int i = 0; i < TfrmMain::SheetCount; ++i)
            QCOMPARE(w.action(i)->data().toInt(), i);
        // The button exists and is not hidden, yet starts disabled.
        auto* addWords = w.findChild<QToolButton*>(QStringLiteral("RzBitBtn4"));
        QVERIFY(!addWords->isHidden());
        QVERIFY(!addWords->isEnabled());
        // The same 12 controls the settings tests store and restore.
        QCOMPARE(w.tbrMain()->controlCount(), 12);
    }

    void everyActionChecksOnlyItself_data()
    {
        QTest::addColumn<int>("tag");
        for (int i = 0; i < TfrmMain::SheetCount; ++i)
            QTest::addRow("%d", i) << i;
    }
    // Run once per tag by the data function above.
    void everyActionChecksOnlyItself()
    {
        QFETCH(int, tag);
        Fixture f;
        TfrmMain w(f.registry, f.settings());
        w.action(tag)->trigger();
        QCOMPARE(w.pgcWorkArea()->currentIndex(), tag);
        QVERIFY(w.action(tag)->isChecked());
        QCOMPARE(checkedCount(w), 1);
        // Triggering the checked item again must not uncheck it.
        w.action(tag)->trigger();
        QVERIFY(w.action(tag)->isChecked());
        QCOMPARE(checkedCount(w), 1);
    }

    // The first trigger builds, parents and sizes the page; a later request by button must reuse
    // it.
    void firstRequestCreatesLaterOnlySelect()
    {
        Fixture f;
        TfrmMain w(f.registry, f.settings());
        w.show();
        w.action(TfrmMain::tabCustomFraming)->trigger();
        TFrame* page = w.page(TfrmMain::tabCustomFraming);
        QVERIFY(page);
        // The page fills its sheet: same parent and same size.
        QCOMPARE(page->parentWidget(), w.sheet(TfrmMain::tabCustomFraming));
        QVERIFY(page->autoFillBackground()); // Init ran
        QCOMPARE(page->size(), w.sheet(TfrmMain::tabCustomFraming)->size());
        w.action(TfrmMain::tabWelcome)->trigger();
        clickButton(w, "RzBitBtn1");
        QCOMPARE(w.page(TfrmMain::tabCustomFraming), page);
        // Still 1 after the second request, so the factory was not called again.
        QCOMPARE(f.created.value(QStringLiteral("TFmeCustomFraming")), 1);
        QCOMPARE(w.pgcWorkArea()->currentIndex(), int(TfrmMain::tabCustomFraming));
    }

    // Each row pairs a toolbar button with the sheet that button and the menu action both show.
    void buttonsAndMenuReachTheSamePage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("tag");
        QTest::newRow("Espanol English") << "RzBitBtn1" << int(TfrmMain::tabCustomFraming);
        QTest::newRow("English Espanol") << "RzBitBtn2" << int(TfrmMain::tabEdits);
        QTest::newRow("About") << "RzBitBtn5" << int(TfrmMain::tabCommonControls);
        QTest::newRow("Main") << "RzBitBtn3" << int(TfrmMain::tabWelcome);
    }
    void buttonsAndMenuReachTheSamePage()
    {
        QFETCH(QString, button);
        QFETCH(int, tag);
        Fixture f;
        TfrmMain w(f.registry, f.settings());
        w.show();
        w.action(tag)->trigger();
        TFrame* viaMenu = w.page(tag);
        // Moving to tabDisplay builds its page too, which the total below counts.
        w.action(TfrmMain::tabDisplay)->trigger();
        clickButton(w, button.toLatin1().constData());
        QCOMPARE(w.page(tag), viaMenu);
        QCOMPARE(w.pgcWorkArea()->currentIndex(), tag);
        QVERIFY(w.action(tag)->isChecked());
        QCOMPARE(checkedCount(w), 1);
        int total = 0;
        for (int n : f.created)
            total += n;
        // For tabCustomFraming the menu builds one page and tabDisplay another, and the button
        // reuses the first: total 2. For tabWelcome only tabDisplay builds: total 1.
        QCOMPARE(total, tag == TfrmMain::tabWelcome ? 1 : 2);
    }

    void failingConstructorLeavesNoPageAndRetries()
    {
        Fixture f;
        int attempts = 0;
        // The test expects this factory to be the one used, since attempts reaches 2; its first
        // call throws.
        f.registry.addPage(QStringLiteral("TFmeTabs"), [&attempts]() -> std::unique_ptr<TFrame> {
            if (++attempts == 1)
                throw velorin::EDatabaseError(QStringLiteral("Alias 'dorhasta' is not defined"));
            return std::make_unique<TFrame>();
        });
        TfrmMain w(f.registry, f.settings());
        w.show();
        auto* tabs = menuAction(w, QStringLiteral("actTabs"));
        // Reported where the action calls the handler: nothing unwinds through Qt's frames.
        {
            // Collects the error reports made while it lives, here the message from the thrown
            // EDatabaseError.
            ExpectedErrors errors;
            tabs->trigger();
            QCOMPARE(errors.take(), QStringList{QStringLiteral("Alias 'dorhasta' is not defined")});
        }
        // A failed build keeps no page, and the check mark stays on the sheet shown before.
        QVERIFY(!w.page(TfrmMain::tabTabs));
        QVERIFY(w.action(TfrmMain::tabWelcome)->isChecked());
        // The second request calls the factory again and now succeeds.
        tabs->trigger();
        QVERIFY(w.page(TfrmMain::tabTabs));
        QCOMPARE(attempts, 2);
    }

    void missingRegistrationIsReportedAndSheetStays()
    {
        Fixture f;
        // An empty registry, so any page request lacks a registration.
        PageRegistry partial;
        TfrmMain w(partial, f.settings());
        w.show();
        ExpectedErrors errors;
        w.action(TfrmMain::tabDisplay)->trigger();
        QCOMPARE(errors.take(),
                 QStringList(QStringLiteral("No page class TFmeDisplay is registered for Display")));
        // The window stays on the welcome sheet and its check mark.
        QCOMPARE(w.pgcWorkArea()->currentIndex(), int(TfrmMain::tabWelcome));
        QVERIFY(w.action(TfrmMain::tabWelcome)->isChecked());
        QCOMPARE(checkedCount(w), 1);
    }

    // Hiding the toolbar and status bar gives their room to the work area while the window keeps
    // its size; showing them again restores the old height.
    void viewTogglesHideAndShowAgain()
    {
        Fixture f;
        TfrmMain w(f.registry, f.settings());
        w.show();
        const QSize size = w.size();
        const int areaHeight = w.pgcWorkArea()->height();
        auto* toolbar = menuAction(w, QStringLiteral("mnuMainToolbar"));
        auto* status = menuAction(w, QStringLiteral("mnuStatusBar"));
        toolbar->trigger();
        QVERIFY(!toolbar->isChecked());
        QVERIFY(w.tbrMain()->isHidden());
        status->trigger();
        QVERIFY(!status->isChecked());
        QVERIFY(w.sbrMain()->isHidden());
        // QTRY waits, because the layout settles only after events are processed.
        QTRY_VERIFY(w.pgcWorkArea()->height() > areaHeight);
        QCOMPARE(w.size(), size);
        toolbar->trigger();
        status->trigger();
        QVERIFY(toolbar->isChecked() && status->isChecked());
        QVERIFY(!w.tbrMain()->isHidden() && !w.sbrMain()->isHidden());
        QTRY_COMPARE(w.pgcWorkArea()->height(), areaHeight);
        // Notes only toggles its own check mark here.
        auto* notes = menuAction(w, QStringLiteral("mnuNotes"));
        notes->trigger();
        QVERIFY(notes->isChecked());
    }

    void exitStoresPlacementAndLayoutQuitStoresNothing()
    {
        Fixture f;
        {
            TfrmMain w(f.registry, f.settings());
            w.show();
            w.move(40, 30);
            auto* quit = w.findChild<QToolButton*>(QStringLiteral("RzBitBtn6"));
            // The RzBitBtn6 quit button leaves nothing stored, and the later close() still writes
            // no file.
            QTest::mouseClick(quit, Qt::LeftButton);
            w.close();
        }
        QVERIFY(!QFile::exists(f.settings()));
        {
            TfrmMain w(f.registry, f.settings());
            w.show();
            w.move(40, 30);
            // Exit hides the window and writes its placement and the toolbar order.
            menuAction(w, QStringLiteral("mnuExit"))->trigger();
            QVERIFY(!w.isVisible());
        }
        QSettings store(f.settings(), QSettings::IniFormat);
        QCOMPARE(store.value("frmMainFormState/Left").toInt(), 40);
        QCOMPARE(store.value("frmMainFormState/Top").toInt(), 30);
        // Saved and Maximized are stored as the strings "1" and "0".
        QCOMPARE(store.value("frmMainFormState/Saved").toString(), QStringLiteral("1"));
        QCOMPARE(store.value("frmMainFormState/Maximized").toString(), QStringLiteral("0"));
        // The toolbar order is kept as Count plus ControlN object names, from RzSpacer2 at 0 to
        // RzBitBtn6 at 11.
        QCOMPARE(store.value("tbrMain/Count").toInt(), 12);
        QCOMPARE(store.value("tbrMain/Control0").toString(), QStringLiteral("RzSpacer2"));
        QCOMPARE(store.value("tbrMain/Control11").toString(), QStringLiteral("RzBitBtn6"));
        // A third window reads the file back and opens at the stored position.
        TfrmMain again(f.registry, f.settings());
        again.show();
        QCOMPARE(again.pos(), QPoint(40, 30));
    }

    void storedToolbarLayoutIsRestored()
    {
        Fixture f;
        {
            QSettings store(f.settings(), QSettings::IniFormat);
            store.setValue("tbrMain/TextOptions", 1);
            store.setValue("tbrMain/Count", 12);
            // A "##" prefix stores a control as hidden; once restored the control carries its name
            // without the prefix.
            const QStringList order = {"RzBitBtn6", "RzSpacer2", "##RzBitBtn3", "RzSpacer8",
                                       "RzBitBtn1", "RzSpacer3", "RzBitBtn2",   "RzSpacer5",
                                       "RzBitBtn4", "RzSpacer6", "RzBitBtn5",   "RzSpacer7"};
            for (int i = 0; i < order.size(); ++i)
                store.setValue(QStringLiteral("tbrMain/Control%1").arg(i), order[i]);
        }
        TfrmMain w(f.registry, f.settings());
        const auto& controls = w.tbrMain()->controls();
        QCOMPARE(controls.front()->objectName(), QStringLiteral("RzBitBtn6"));
        QCOMPARE(controls[2]->objectName(), QStringLiteral("RzBitBtn3"));
        QVERIFY(controls[2]->isHidden());
        QCOMPARE(w.tbrMain()->textOptions(), 1);
    }

    // A stored Count of 3 does not match the 12 controls, so the stored order is dropped and the
    // default order stays, yet TextOptions 2 still applies.
    void toolbarLayoutWithOtherCountIsIgnored()
    {
        Fixture f;
        {
            QSettings store(f.settings(), QSettings::IniFormat);
            store.setValue("tbrMain/TextOptions", 2);
            store.setValue("tbrMain/Count", 3);
            store.setValue("tbrMain/Control0", "RzBitBtn6");
            store.setValue("tbrMain/Control1", "##RzBitBtn3");
        }
        TfrmMain w(f.registry, f.settings());
        const auto& controls = w.tbrMain()->controls();
        QCOMPARE(controls.front()->objectName(), QStringLiteral("RzSpacer2"));
        QCOMPARE(controls[1]->objectName(), QStringLiteral("RzBitBtn3"));
        QVERIFY(!controls[1]->isHidden());
        QCOMPARE(w.tbrMain()->textOptions(), 2);
    }

    // A stored point on no screen gives way to the primary screen's top-left.
    void positionOffEveryMonitorGoesToTopLeft()
    {
        Fixture f;
        {
            QSettings store(f.settings(), QSettings::IniFormat);
            store.setValue("frmMainFormState/Left", 40000);
            store.setValue("frmMainFormState/Top", -40000);
            store.setValue("frmMainFormState/Saved", 1);
        }
        TfrmMain w(f.registry, f.settings());
        w.show();
        QCOMPARE(w.pos(), QGuiApplication::primaryScreen()->geometry().topLeft());
    }

    void badSettingsFilesGiveDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("reported"); // the unreadable file is set aside and the user told
        // Only the malformed file is reported as unreadable; the empty, binary and wrongly typed
        // files silently give defaults.
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("malformed") << QByteArray("[tbrMain\nCount=abc\n\x01\x02[[[\nControl0=\n=x\n") << true;
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x00garbage", 12) << false;
        QTest::newRow("wrong types") << QByteArray(
                                            "[frmMainFormState]\nLeft=left\nTop=\n[tbrMain]\nCount=12\n")
                                     << false;
    }
    void badSettingsFilesGiveDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, reported);
        Fixture f;
        QFile file(f.settings());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        ExpectedErrors errors;
        {
            TfrmMain w(f.registry, f.settings());
            w.show();
            QCOMPARE(w.tbrMain()->controls().front()->objectName(), QStringLiteral("RzSpacer2"));
            for (QWidget* c : w.tbrMain()->controls())
                QVERIFY(!c->isHidden());
            // The default position, the same one the unmoved placement run expects.
            QCOMPARE(w.pos(), QPoint(342, 158));
        }
        // Taken after the window is destroyed, so reports made while closing are counted too.
        const QStringList messages = errors.take();
        QCOMPARE(messages.size(), reported ? 1 : 0);
        if (reported)
            QVERIFY(messages.first().contains(QStringLiteral("is not in a readable format")));
    }

    void unwritableStoreIsReportedAndWindowStillCloses()
    {
        Fixture f;
        // A folder where the file should be: neither write can succeed.
        const QString path = f.dir.filePath(QStringLiteral("store.ini"));
        // A folder at the INI path, so both the placement write and the layout write fail.
        QVERIFY(QDir().mkpath(path));
        TfrmMain w(f.registry, path);
        w.show();
        ExpectedErrors errors;
        // Close still succeeds and hides the window despite the failed writes.
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        const QStringList reported = errors.take();
        // Two reports are expected, and the first names the path.
        QCOMPARE(reported.size(), 2);
        QVERIFY(reported.first().contains(path));
    }

    void widgetsWindowIsOneInstance()
    {
        Fixture f;
        int made = 0;
        // Counts how many forms the window asks for.
        f.registry.setWidgetFormFactory([&made](velorin::widgets::WidgetFormHost& host) {
            ++made;
            return std::make_unique<FakeWidgetForm>(host);
        });
        TfrmMain w(f.registry, f.settings());
        w.show();
        w.action(TfrmMain::tabWidgets)->trigger();
        // QPointer turns null once the form deletes itself.
        QPointer<QWidget> first = w.widgetForm();
        QVERIFY(first && first->isVisible());
        QCOMPARE(w.pgcWorkArea()->currentIndex(), int(TfrmMain::tabWidgets));
        // A second trigger raises the same form instead of making another.
        w.action(TfrmMain::tabWidgets)->trigger();
        QCOMPARE(w.widgetForm(), first.data());
        QCOMPARE(made, 1);

        first->close();
        QTRY_VERIFY(!first);
        // The host has forgotten the form, through WidgetFormClosed.
        QVERIFY(!w.widgetForm());

        // The link opens a new window without moving to another sheet or check mark.
        w.action(TfrmMain::tabDisplay)->trigger();
        auto* link = w.findChild<QLabel*>(QStringLiteral("lblWidgetFormToFront"));
        QVERIFY(link);
        // Clicks 20 pixels in at half height; this must make a second form while the sheet and
        // check mark stay on tabDisplay.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(20, link->height() / 2));
        QVERIFY(w.widgetForm());
        QCOMPARE(made, 2);
        QCOMPARE(w.pgcWorkArea()->currentIndex(), int(TfrmMain::tabDisplay));
        QVERIFY(w.action(TfrmMain::tabDisplay)->isChecked());
        QCOMPARE(checkedCount(w), 1);
    }
};

VELORIN_TEST_MAIN(TestMainForm)

#include "test_MainForm.moc"
