// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "app/Pages.h"
#include "shell/MainForm.h"

#include <QTest>

using velorin::shell::PageRegistry;
using velorin::shell::TfrmMain;

class TestPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every sheet with a page class must have that class registered, there must be exactly 12 of
    // them, and the registry must hold no others; the sorted lists must be equal.
    void everyPageActionHasItsClassRegistered()
    {
        PageRegistry registry;
        velorin::app::registerPages(registry);
        QStringList used;
        for (int tag = 0; tag < TfrmMain::SheetCount; ++tag) {
            const QString cls = TfrmMain::pageClass(tag);
            if (cls.isEmpty())
                continue;
            QVERIFY2(registry.hasPage(cls), qPrintable(cls));
            used << cls;
        }
        QCOMPARE(used.size(), 12);
        QStringList registered = registry.pageClasses();
        registered.sort();
        used.sort();
        QCOMPARE(registered, used);
        QVERIFY(TfrmMain::pageClass(TfrmMain::tabWelcome).isEmpty());
        QVERIFY(TfrmMain::pageClass(TfrmMain::tabWidgets).isEmpty());
    }
};

VELORIN_TEST_MAIN_CORE(TestPages)
#include "test_Pages.moc"
