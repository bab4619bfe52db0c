// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "runtime/AnsiUpperCase.h"
#include "runtime/DictionaryOrder.h"

#include <QTest>
#include <algorithm>

using velorin::ansiStartsWithUpper;
using velorin::ansiUpperCase;
using velorin::DictionaryOrder;

namespace {

// Reduces a comparison result to -1, 0 or 1, so rows can state an order without depending on the
// magnitude that compare returns.
int sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Orders two words by their sort keys using QByteArray's bytewise <, so the keys can be checked to
// sort exactly as the direct comparison does.
int keyOrder(const QString& a, const QString& b)
{
    const QByteArray x = DictionaryOrder::key(a);
    const QByteArray y = DictionaryOrder::key(b);
    return x < y ? -1 : y < x ? 1 : 0;
}

} // namespace

class TestDictionaryOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the expected sign of comparing a with b. Case is ignored, an accented letter
    // sorts just after its base letter but before the next base letter, and ñ sits between n and
    // o.
    void pairs_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("letter case ignored") << "casa"
                                             << "CASA" << 0;
        QTest::newRow("plain letters") << "casa"
                                       << "cosa" << -1;
        QTest::newRow("shorter first") << "cas"
                                       << "casa" << -1;
        QTest::newRow("empty first") << ""
                                     << "a" << -1;
        QTest::newRow("accent right after its base") << "á"
                                                     << "b" << -1;
        QTest::newRow("accent after the base letter") << "a"
                                                      << "á" << -1;
        // The order goes letter by letter: a precedes á, so "az" comes before "ába" without z
        // being reached. An order that compared base letters first would put "aba" before "az".
        QTest::newRow("lexicographic, not by base letters") << "az"
                                                            << "ába" << -1;
        QTest::newRow("acute before grave") << "á"
                                            << "à" << -1;
        QTest::newRow("ring last of the a") << "ã"
                                            << "å" << -1;
        QTest::newRow("ñ after n") << "nz"
                                   << "ñ" << -1;
        QTest::newRow("ñ before o") << "ñandú"
                                    << "o" << -1;
        QTest::newRow("ñ lower and capital") << "ñu"
                                             << "ÑU" << 0;
        QTest::newRow("é before f") << "élite"
                                    << "f" << -1;
        QTest::newRow("ü after ú") << "ú"
                                   << "ü" << -1;
        QTest::newRow("ü before v") << "ü"
                                    << "v" << -1;
        QTest::newRow("ç after c") << "cz"
                                   << "ç" << -1;
        QTest::newRow("ÿ after ý") << "ý"
                                   << "ÿ" << -1;
        // ø and ß sort after z, and ø also after ñ, so letters without a base among a–z come after
        // all of them.
        QTest::newRow("ø keeps its place after z") << "z"
                                                   << "ø" << -1;
        QTest::newRow("ø after ñ") << "ñ"
                                   << "ø" << -1;
        QTest::newRow("ß after z") << "z"
                                   << "ß" << -1;
        QTest::newRow("digits before letters") << "9"
                                               << "a" << -1;
        // A blank sorts before letters, so "a b" and "ab" are decided at the second character.
        QTest::newRow("blank before letters") << "a b"
                                              << "ab" << -1;
        // Greek letters keep code-point order: ω is U+03C9 and λ is U+03BB, so ω sorts after λ.
        QTest::newRow("greek by code point") << "ω"
                                             << "λ" << 1;
        // A character beyond U+FFFF sorts after U+FFFD even though its first UTF-16 unit is a
        // surrogate below 0xFFFD, so the order follows code points rather than UTF-16 units.
        QTest::newRow("beyond U+FFFF after U+FFFD") << "\U00010400"
                                                    << "\uFFFD" << 1;
        // Deseret small and capital compare equal, so case folding also reaches beyond U+FFFF.
        QTest::newRow("beyond U+FFFF upper-cased") << "\U00010428"
                                                   << "\U00010400" << 0;
    }

    // The comparison, its upper-cased forms and the sort key all give one order.
    void pairs()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(sign(DictionaryOrder::compare(a, b)), expected);
        // Swapping the arguments must flip the sign, which catches a comparison that is not
        // antisymmetric.
        QCOMPARE(sign(DictionaryOrder::compare(b, a)), -expected);
        // compareUpper takes both sides already raised, while compareWithUpper raises only its
        // first argument and takes the second already raised; both must give the same sign.
        QCOMPARE(sign(DictionaryOrder::compareUpper(ansiUpperCase(a), ansiUpperCase(b))), expected);
        QCOMPARE(sign(DictionaryOrder::compareWithUpper(a, ansiUpperCase(b))), expected);
        QCOMPARE(keyOrder(a, b), expected);
    }

    // Sorted in this order, the headwords that begin with any upper-cased text lie together.
    void prefixesLieTogether()
    {
        // The list mixes case variants, accented and base forms, an empty string, a blank, Greek
        // letters and characters beyond U+FFFF, so each kind of neighbour from the pair rows
        // appears.
        QStringList words{"a",          "A",      "ábaco",  "abad", "año", "ano",  "ñandú", "nube",
                          "Ñu",         "élite",  "elegir", "über", "uva", "çava", "casa",  "Casar",
                          "",           "Ørsted", "zorro",  "ß",    "ω",   "Ω",    "x y",   "\U00010428x",
                          "\U00010400", "\uFFFD"};
        // stable_sort keeps words that compare equal, such as "a" and "A", in list order, so the
        // resulting sequence and the index check at the end are deterministic.
        std::stable_sort(words.begin(), words.end(), [](const QString& a, const QString& b) {
            return DictionaryOrder::compare(a, b) < 0;
        });
        for (const QString& word : words) {
            // Every prefix of every word is tried, from one character up; for "año" that is "A",
            // "AÑ" and "AÑO".
            for (qsizetype length = 1; length <= word.size(); ++length) {
                const QString prefix = ansiUpperCase(word.left(length));
                std::vector<int> matching;
                for (int i = 0; i < words.size(); ++i) {
                    if (ansiStartsWithUpper(words[i], prefix))
                        matching.push_back(i);
                }
                // A word always matches its own raised prefix, so an empty list means
                // ansiStartsWithUpper disagrees with ansiUpperCase.
                QVERIFY(!matching.empty());
                // Indices are pushed in ascending order, so the matches form one run exactly when
                // last minus first plus one equals their count. For example, matches at 3, 4 and 6
                // give 4 against a count of 3 and fail.
                QVERIFY2(matching.back() - matching.front() + 1 == int(matching.size()),
                         qPrintable(prefix + QStringLiteral(" in ") + words.join(u',')));
            }
        }
        // ñandú and Ñu are the only words beginning with ñ or Ñ, so they must be adjacent, with
        // ñandú first because a precedes u.
        QCOMPARE(words.indexOf(QStringLiteral("ñandú")) + 1, words.indexOf(QStringLiteral("Ñu")));
    }
};

VELORIN_TEST_MAIN_CORE(TestDictionaryOrder)
#include "test_DictionaryOrder.moc"
