// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "samples/WidgetForm.h"
#include "widgets/controls/TRzCalendar.h"
#include "widgets/controls/TRzColorPicker.h"
#include "widgets/controls/TRzTimePicker.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

using velorin::samples::TFrmWidgets;
using velorin::widgets::TRzCalendar;

// Stands in for the main window: keeps the one window as a guarded pointer, as it will.
class Host : public velorin::widgets::WidgetFormHost
{
public:
    // Counts how often the form reports that it has closed.
    void WidgetFormClosed() override { ++closed; }
    // The window is released to own itself; the returned QPointer becomes null once it is deleted,
    // which is how the tests see that it was freed.
    QPointer<TFrmWidgets> open()
    {
        std::unique_ptr<TFrmWidgets> form = std::make_unique<TFrmWidgets>(*this);
        form->show();
        return QPointer<TFrmWidgets>(form.release());
    }
    int closed = 0;
};

class TestWidgetForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Months 1, 3 and 11 expect the odd list and months 2, 4 and 12 expect the even list, whatever
    // the year, leap year or not.
    void boldDays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QList<int>>("days");
        const QList<int> odd{9, 12, 21, 26};
        const QList<int> even{5, 6, 15, 25};
        QTest::newRow("January 2024") << 2024 << 1 << odd;
        QTest::newRow("March 1999") << 1999 << 3 << odd;
        QTest::newRow("November 2030") << 2030 << 11 << odd;
        QTest::newRow("February 2024 (leap)") << 2024 << 2 << even;
        QTest::newRow("February 2023") << 2023 << 2 << even;
        QTest::newRow("April 1999") << 1999 << 4 << even;
        QTest::newRow("December 2024") << 2024 << 12 << even;
        QTest::newRow("December 1999") << 1999 << 12 << even;
        QTest::newRow("December 2031") << 2031 << 12 << even;
    }
    void boldDays()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QList<int>, days);
        Host host;
        TFrmWidgets form(host);
        // The mask starts with all bits set, so the compare shows that the handler replaces the
        // mask rather than only adding bits.
        quint32 mask = 0xFFFFFFFFu;
        form.RzCalendar1GetBoldDays(&form, year, month, mask);
        // Day d maps to bit d - 1, as the loop below reads it: day 9 is bit 8.
        QCOMPARE(mask, TRzCalendar::daysToBits(days));

        // The calendar shows them, and the fill days of its neighbours by their own month.
        auto* calendar = form.findChild<TRzCalendar*>(QStringLiteral("RzCalendar1"));
        QVERIFY(calendar);
        calendar->setCurrentPage(year, month);
        const QDate first(year, month, 1);
        // The previous, current and next months are checked, so the neighbours' fill days must
        // follow their own month's bold days. For January 2024, the December 2023 days use the
        // even list.
        for (const QDate& m : {first.addMonths(-1), first, first.addMonths(1)}) {
            quint32 expected = 0;
            form.RzCalendar1GetBoldDays(&form, m.year(), m.month(), expected);
            for (int d = 1; d <= m.daysInMonth(); ++d)
                QCOMPARE(calendar->isBold(QDate(m.year(), m.month(), d)), bool(expected & (1u << (d - 1))));
        }
    }

    void closeBoxClosesFreesAndTellsHost()
    {
        Host host;
        QPointer<TFrmWidgets> form = host.open();
        QVERIFY(QTest::qWaitForWindowExposed(form.data()));
        auto* border = form->findChild<QPushButton*>(QStringLiteral("RzBorder1"));
        QVERIFY(border);
        // The close box is a 25-pixel button at 584, 8.
        QCOMPARE(border->geometry(), QRect(584, 8, 25, 25));
        QTest::mouseClick(border, Qt::LeftButton);
        QCOMPARE(host.closed, 1);
        // The form may be freed after the click returns, so the check polls until the pointer is
        // null.
        QTRY_VERIFY(form.isNull());
    }

    void reopenGivesNewWindowInItsInitialState()
    {
        Host host;
        QPointer<TFrmWidgets> first = host.open();
        auto* calendar = first->findChild<TRzCalendar*>(QStringLiteral("RzCalendar1"));
        auto* picker = first->findChild<velorin::widgets::TRzColorPicker*>(QStringLiteral("RzColorPicker1"));
        auto* time = first->findChild<velorin::widgets::TRzTimePicker*>(QStringLiteral("RzTimePicker1"));
        const QColor initialColor = picker->color();
        const QTime initialTime = time->time();
        // Changes the month, colour and time of the first window so the second one can show they
        // are not carried over.
        calendar->setCurrentPage(1999, 3);
        picker->setColor(Qt::red);
        time->setTime(QTime(7, 35));
        QVERIFY(first->close());
        QTRY_VERIFY(first.isNull());
        QCOMPARE(host.closed, 1);

        QPointer<TFrmWidgets> second = host.open();
        QVERIFY(second);
        calendar = second->findChild<TRzCalendar*>(QStringLiteral("RzCalendar1"));
        picker = second->findChild<velorin::widgets::TRzColorPicker*>(QStringLiteral("RzColorPicker1"));
        time = second->findChild<velorin::widgets::TRzTimePicker*>(QStringLiteral("RzTimePicker1"));
        // The new window shows the current month, not March 1999, and its colour and time are back
        // to the first window's starting values.
        QCOMPARE(calendar->monthShown(), QDate::currentDate().month());
        QCOMPARE(calendar->yearShown(), QDate::currentDate().year());
        QCOMPARE(picker->color(), initialColor);
        QCOMPARE(time->time(), initialTime);
        // Centred on the screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // A centre within one pixel allows for rounding when a size is odd.
        QVERIFY(qAbs(second->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(second->geometry().center().y() - screen.center().y()) <= 1);
        second->close();
        QTRY_VERIFY(second.isNull());
        QCOMPARE(host.closed, 2);
    }

    void maskExcludesTransparentPixels_data()
    {
        // The points are in form coordinates; each row says whether that pixel is inside the
        // window's shaped mask.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("inWindow");
        QTest::newRow("outer margin") << QPoint(2, 2) << false;
        QTest::newRow("right of outline") << QPoint(616, 50) << false;
        QTest::newRow("beyond the picture") << QPoint(625, 50) << false;
        QTest::newRow("gap left/middle") << QPoint(195, 200) << false;
        QTest::newRow("gap middle/right") << QPoint(400, 150) << false;
        QTest::newRow("under left panel") << QPoint(100, 260) << false;
        QTest::newRow("under right panel") << QPoint(500, 300) << false;
        QTest::newRow("title bar") << QPoint(300, 20) << true;
        QTest::newRow("heading") << QPoint(100, 55) << true;
        QTest::newRow("left panel") << QPoint(100, 240) << true;
        QTest::newRow("middle panel bottom") << QPoint(300, 330) << true;
        QTest::newRow("right panel") << QPoint(500, 275) << true;
        QTest::newRow("close box") << QPoint(596, 20) << true;
    }
    void maskExcludesTransparentPixels()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, inWindow);
        Host host;
        QPointer<TFrmWidgets> form = host.open();
        QVERIFY(QTest::qWaitForWindowExposed(form.data()));
        // The form is frameless at a fixed 628×355, so its shape comes from the mask alone.
        QCOMPARE(form->size(), QSize(628, 355));
        QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form->mask().contains(at), inWindow);
        // The form is deleted directly because these tests do not close it through its close box.
        delete form.data();
    }

    void dragOnTitleBarMovesTheWindow()
    {
        Host host;
        QPointer<TFrmWidgets> form = host.open();
        QVERIFY(QTest::qWaitForWindowExposed(form.data()));
        QWidget* shape = form->findChild<QWidget*>(QStringLiteral("RzFormShape1"));
        QVERIFY(shape);
        const QPoint start = form->pos();
        QTest::mousePress(shape, Qt::LeftButton, {}, QPoint(300, 55));
        // The move event is built by hand so that it carries the held left button.
        QMouseEvent move(QEvent::MouseMove, QPointF(320, 85), shape->mapToGlobal(QPointF(320, 85)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(shape, &move);
        QTest::mouseRelease(shape, Qt::LeftButton, {}, QPoint(320, 85));
        // The window moves by the drag offset: (320 - 300, 85 - 55) = (20, 30).
        QCOMPARE(form->pos(), start + QPoint(20, 30));
        // Dragging on the title area does not close the form.
        QCOMPARE(host.closed, 0);
        delete form.data();
    }
};

VELORIN_TEST_MAIN(TestWidgetForm)

#include "test_WidgetForm.moc"
