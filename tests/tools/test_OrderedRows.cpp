// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "OrderedRows.h"
#include "TestMain.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <numeric>

using velorin::tools::OrderedRows;

// Texts given to OrderedRows in a scrambled order must come back in the order of their places, and
// the object must leave no named file in its folder.
class TestOrderedRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Texts added in a scrambled order come back in the order of their places, whatever
    // ranges the sizes make: one range, many, a text larger than a range, places left empty.
    void textsComeBackInTheOrderOfTheirPlaces_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("textSize");
        QTest::addColumn<int>("skipEvery");
        QTest::newRow("one range") << 50 << 100 << 0;
        QTest::newRow("many ranges") << 3000 << 3000 << 0;
        // 3 << 20 is 3145728 bytes per place, so a single text of up to four fifths of that meets
        // the case of a text larger than a range.
        QTest::newRow("texts larger than a range") << 5 << (3 << 20) << 0;
        // Every place divisible by 7, place 0 included, is never added and must be replayed as an
        // empty text.
        QTest::newRow("places never added are empty") << 2000 << 4000 << 7;
        // With no places at all, replay must never call back, and next stays at 0.
        QTest::newRow("nothing at all") << 0 << 10 << 0;
    }

    void textsComeBackInTheOrderOfTheirPlaces()
    {
        QFETCH(int, count);
        QFETCH(int, textSize);
        QFETCH(int, skipEvery);
        QTemporaryDir dir;
        // Place 7 with textSize 100 gives "7:" and then (7 % 5) * 100 / 5 = 40 bytes of 'h'. A
        // place divisible by 5 gets only its prefix, so it is still told apart from a skipped,
        // empty one.
        const auto text = [textSize](std::size_t place) {
            QByteArray bytes = QByteArray::number(qulonglong(place)) + ':';
            bytes += QByteArray(int(place % 5) * textSize / 5, char('a' + place % 26));
            return bytes;
        };
        // arrival holds the places 0 to count - 1, shuffled into the order in which they are
        // added.
        std::vector<std::size_t> arrival(static_cast<std::size_t>(count));
        std::iota(arrival.begin(), arrival.end(), std::size_t(0));
        std::shuffle(arrival.begin(), arrival.end(), *QRandomGenerator::global());
        {
            // Each place is announced with textSize as its size. rows lives in this inner block so
            // that it is destroyed before the folder is listed.
            OrderedRows rows(dir.path(), std::vector<qint64>(std::size_t(count), qint64(textSize)));
            for (const std::size_t place : arrival)
                if (skipEvery == 0 || place % std::size_t(skipEvery) != 0)
                    rows.add(place, text(place));
            std::size_t next = 0;
            // replay must call back once for each place, in increasing order from 0, whether or
            // not that place was added.
            rows.replay([&](std::size_t place, QByteArrayView got) {
                QCOMPARE(place, next++);
                const bool skipped = skipEvery != 0 && place % std::size_t(skipEvery) == 0;
                QCOMPARE(got.toByteArray(), skipped ? QByteArray() : text(place));
            });
            // Every place was replayed, not only those that were added.
            QCOMPARE(next, std::size_t(count));
        }
        // The files had no names, and none are left.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

// Runs the test class through the program's own test main.
VELORIN_TEST_MAIN_CORE(TestOrderedRows)
#include "test_OrderedRows.moc"
