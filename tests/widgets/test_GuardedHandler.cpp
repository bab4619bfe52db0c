// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "runtime/EDatabaseError.h"
#include "widgets/core/GuardedHandler.h"

#include "ExpectedErrors.h"
#include "TestMain.h"
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <QTest>
#include <QTimer>
#include <new>
#include <stdexcept>

using velorin::widgets::guarded;

namespace {

// A handler whose error is what the test case names.
void fail(const QString& kind)
{
    // Checks that handlers wrapped by guarded() catch whatever they throw, report it as a message
    // that ExpectedErrors collects, and return normally to the Qt code that called them. fail()
    // throws one of four kinds chosen by name, and each data row pairs a kind with the message
    // expected for it. Receiver covers the member-function form, recording each text before it
    // throws.
    if (kind == "database")
        throw velorin::EDatabaseError(QStringLiteral("Table is busy"));
    if (kind == "standard")
        throw std::runtime_error("disk full");
    if (kind == "memory")
        throw std::bad_alloc();
    // Any other name, including "other", throws an int, which matches no exception class.
    throw 42;
}

// Counts its calls and records the text it was given; fails as told.
class Receiver : public QObject
{
public:
    QString failure;
    QStringList texts;
    void textEdited(const QString& text)
    {
        // The text is recorded before throwing, so the test can see each call even though every
        // call fails.
        texts << text;
        fail(failure);
    }
};

} // namespace

class TestGuardedHandler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void errorIsReportedWhereQtCallsTheHandler_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("database error") << "database"
                                        << "Table is busy";
        QTest::newRow("standard exception") << "standard"
                                            << "disk full";
        QTest::newRow("out of memory") << "memory"
                                       << "Out of memory";
        QTest::newRow("anything else") << "other"
                                       << "An unknown error occurred";
    }

    // The signal's later receivers still run, and nothing leaves the Qt call that emitted it.
    void errorIsReportedWhereQtCallsTheHandler()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        velorin::testing::ExpectedErrors errors;
        QPushButton button(QStringLiteral("Go"));
        button.resize(80, 30);
        int later = 0;
        // Receivers run in connection order, so the guarded handler runs first. later reaching 1
        // shows that its error did not stop the signal.
        connect(&button, &QPushButton::clicked, &button, guarded([kind] { fail(kind); }));
        connect(&button, &QPushButton::clicked, &button, [&later] { ++later; });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(40, 15));
        QCOMPARE(errors.take(), QStringList{message});
        QCOMPARE(later, 1);
        // The button is not left pressed, so the release was handled after the handler failed.
        QVERIFY(!button.isDown());

        QAction action;
        connect(&action, &QAction::triggered, &action, guarded([kind] { fail(kind); }));
        connect(&action, &QAction::triggered, &action, [&later] { ++later; });
        action.trigger();
        QCOMPARE(errors.take(), QStringList{message});
        QCOMPARE(later, 2);

        // A zero-delay single shot runs from the event loop, so QTRY_COMPARE waits for the report
        // instead of checking at once.
        QTimer::singleShot(0, &button, guarded([kind] { fail(kind); }));
        QTRY_COMPARE(errors.pending().size(), 1);
        QCOMPARE(errors.take(), QStringList{message});
    }

    void memberHandlerGetsTheSignalsArguments()
    {
        velorin::testing::ExpectedErrors errors;
        QLineEdit edit;
        Receiver receiver;
        receiver.failure = QStringLiteral("database");
        // The member form passes the signal's QString argument on to Receiver::textEdited.
        connect(&edit, &QLineEdit::textEdited, &receiver, guarded(&receiver, &Receiver::textEdited));
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QTest::keyClick(&edit, Qt::Key_A);
        // ñ is sent as event text with an unknown key, since no key code produces it.
        QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QStringLiteral("ñ"), Qt::NoModifier);
        QCOMPARE(receiver.texts, QStringList({QStringLiteral("a"), QStringLiteral("añ")}));
        // Each of the two edits reports its own error.
        QCOMPARE(errors.take(),
                 QStringList({QStringLiteral("Table is busy"), QStringLiteral("Table is busy")}));
        // Both characters stay in the edit although each handler call threw.
        QCOMPARE(edit.text(), QStringLiteral("añ"));
    }
};

VELORIN_TEST_MAIN(TestGuardedHandler)
#include "test_GuardedHandler.moc"
