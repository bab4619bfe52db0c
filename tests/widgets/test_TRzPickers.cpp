// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "widgets/controls/TRzColorPicker.h"
#include "widgets/controls/TRzTimePicker.h"

#include <QSignalSpy>
#include <QTest>

using velorin::widgets::TRzColorPicker;
using velorin::widgets::TRzTimePicker;

class TestTRzPickers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void colorPickerEntries()
    {
        TRzColorPicker picker;
        // Sizes the picker so that all of its entries have room.
        picker.resize(152, 249);
        picker.show();
        // The spy counts every colorChanged emission over the whole test; the total is checked at
        // the end.
        QSignalSpy spy(&picker, &TRzColorPicker::colorChanged);
        // Looks up an entry by its accessible name; the cast gives both return statements the same
        // type so the lambda's return type can be deduced, and a missing name yields nullptr.
        const auto entry = [&](const QString& name) {
            for (QToolButton* b : picker.entries()) {
                if (b->accessibleName() == name)
                    return b;
            }
            return static_cast<QToolButton*>(nullptr);
        };
        // A new picker starts on its default colour.
        QCOMPARE(picker.color(), picker.defaultColor());

        QTest::mouseClick(entry(QStringLiteral("Red")), Qt::LeftButton);
        QCOMPARE(picker.color(), QColor(255, 0, 0));
        QVERIFY(entry(QStringLiteral("Red"))->isChecked());

        QTest::mouseClick(entry(QStringLiteral("No Color")), Qt::LeftButton);
        // "No Color" gives an invalid QColor, and the checked mark moves away from "Red", so only
        // one entry is checked at a time.
        QVERIFY(!picker.color().isValid());
        QVERIFY(entry(QStringLiteral("No Color"))->isChecked());
        QVERIFY(!entry(QStringLiteral("Red"))->isChecked());

        QTest::mouseClick(entry(QStringLiteral("Default")), Qt::LeftButton);
        QCOMPARE(picker.color(), picker.defaultColor());

        QTest::mouseClick(entry(QStringLiteral("Highlight")), Qt::LeftButton);
        // "Highlight" takes the application palette's highlight colour when clicked.
        QCOMPARE(picker.color(), QApplication::palette().color(QPalette::Highlight));

        // A chooser that returns a fixed colour stands in for a dialog, so the click needs no user
        // input.
        picker.setCustomColorChooser([](const QColor&, QWidget*) { return QColor(1, 2, 3); });
        QTest::mouseClick(entry(QStringLiteral("Custom...")), Qt::LeftButton);
        QCOMPARE(picker.color(), QColor(1, 2, 3));
        // An invalid colour from the chooser counts as cancelled and leaves the previous colour in
        // place.
        picker.setCustomColorChooser([](const QColor&, QWidget*) { return QColor(); });
        QTest::mouseClick(entry(QStringLiteral("Custom...")), Qt::LeftButton);
        QCOMPARE(picker.color(), QColor(1, 2, 3));
        // Five changes: Red, No Color, Default, Highlight and the first custom colour; the
        // cancelled custom choice emits nothing.
        QCOMPARE(spy.count(), 5);
    }

    void timePickerFaceAndBox()
    {
        TRzTimePicker picker;
        picker.resize(156, 190);
        picker.show();
        // A new picker starts at midnight.
        QCOMPARE(picker.time(), QTime(0, 0));
        // Clicks are placed relative to the clock face's centre and radius.
        const QRect face = picker.faceRect();
        const QPoint c = face.center();
        const int r = face.width() / 2;

        // At 80 % of the radius a click sets minutes: 3 o'clock gives 15 minutes, and the hour is
        // kept.
        QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(c.x() + r * 8 / 10, c.y())); // 3 o'clock, outer
        QCOMPARE(picker.time(), QTime(0, 15));
        // At a third of the radius a click sets the hour: 6 o'clock gives 6, and the minutes stay
        // at 15.
        QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(c.x(), c.y() + r / 3)); // 6 o'clock, inner
        QCOMPARE(picker.time(), QTime(6, 15));
        // Twice the radius lies outside the face, so the time does not change.
        QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(c.x() + 2 * r, c.y())); // outside the face
        QCOMPARE(picker.time(), QTime(6, 15));

        // Editing the time box updates the picker's time directly.
        picker.timeEdit()->setTime(QTime(14, 40));
        QCOMPARE(picker.time(), QTime(14, 40));
        QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(c.x() - r / 3, c.y())); // 9 o'clock, inner
        // With the hour at 14, an inner click at 9 o'clock gives 21, so the half of the day is
        // kept.
        QCOMPARE(picker.time(), QTime(21, 40));
    }
};

VELORIN_TEST_MAIN(TestTRzPickers)

#include "test_TRzPickers.moc"
