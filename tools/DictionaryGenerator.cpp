// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "DictionaryGenerator.h"

#include <QStringList>
#include <algorithm>

namespace velorin::tools {

namespace {

// xorshift64*: small, fast and the same on every platform.
class Random
{
public:
    // A zero seed would leave the xorshift state at zero for good, since shifting and xoring zero
    // gives zero, so it becomes 1 instead.
    explicit Random(std::uint64_t seed) : m_state(seed ? seed : 1) {}
    std::uint64_t next()
    {
        // The three shift-xor steps advance the state; the multiply only mixes the returned value
        // and is not stored, so the whole sequence depends on the seed alone.
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 2685821657736338717ULL;
    }
    // A value in [0, n) taken by modulo; n must be positive.
    int below(int n) { return int(next() % std::uint64_t(n)); }

private:
    std::uint64_t m_state;
};

const QStringList& onsets()
{
    // Picks are uniform over the list, so the repeated entries ("c", "s", "m", "t") come up twice
    // as often as the others.
    static const QStringList list{"b",  "c",  "d",  "f",  "g", "j", "l",  "m",  "n",  "ñ",
                                  "p",  "r",  "s",  "t",  "v", "z", "ch", "ll", "rr", "qu",
                                  "br", "tr", "pl", "gr", "c", "s", "m",  "t"};
    return list;
}

const QStringList& vowels()
{
    // Likewise "a" appears three times and "e" and "o" twice, so plain vowels outweigh the
    // diphthongs and accented ones.
    static const QStringList list{"a", "e",  "i",  "o", "u", "a", "e", "o",
                                  "a", "ia", "ue", "á", "é", "í", "ó", "ú"};
    return list;
}

const QStringList& codas()
{
    // Four of the ten codas are empty, so a drawn coda adds nothing 4 times in 10.
    static const QStringList list{"", "", "", "", "n", "s", "r", "l", "z", "d"};
    return list;
}

const QStringList& englishWords()
{
    static const QStringList list{
        "house",   "home",    "dwelling",   "to walk",  "to run",   "quickly",  "table",  "chair",
        "window",  "door",    "river",      "mountain", "small",    "large",    "bright", "dark",
        "water",   "fire",    "bread",      "wine",     "friend",   "enemy",    "city",   "village",
        "road",    "bridge",  "to speak",   "to write", "book",     "letter",   "summer", "winter",
        "morning", "evening", "heart",      "mind",     "strength", "weakness", "gift",   "price",
        "café",    "naïve",   "to believe", "to sell",  "to buy",   "light",    "heavy",  "warm",
        "cold",    "green"};
    return list;
}

QString headword(Random& random)
{
    QString word;
    // From 1 to 4 syllables.
    const int syllables = 1 + random.below(4);
    for (int s = 0; s < syllables; ++s) {
        // Only the first syllable can lack an onset, one time in five (below(5) == 0); later
        // syllables always get one.
        if (s > 0 || random.below(5) != 0)
            word += onsets()[random.below(int(onsets().size()))];
        word += vowels()[random.below(int(vowels().size()))];
        // The last syllable always draws a coda, which may be empty; earlier syllables draw one a
        // quarter of the time.
        if (s + 1 == syllables || random.below(4) == 0)
            word += codas()[random.below(int(codas().size()))];
    }
    // One headword in twenty gets " de " and a further headword, which may itself recurse with the
    // same chance, so long chains are rare.
    if (random.below(20) == 0)
        word += QStringLiteral(" de ") + headword(random);
    return word;
}

QString translation(Random& random)
{
    // Two calls in three give one sense; otherwise 1 + below(3) gives 1, 2 or 3, e.g. below(3) ==
    // 0 then below(3) == 2 gives three senses.
    const int senses = 1 + (random.below(3) == 0 ? random.below(3) : 0);
    QStringList lines;
    for (int s = 0; s < senses; ++s) {
        QStringList words;
        const int count = 1 + random.below(4);
        for (int w = 0; w < count; ++w)
            words << englishWords()[random.below(int(englishWords().size()))];
        lines << words.join(QStringLiteral(", "));
    }
    // One sense is returned bare; several are numbered one per line, e.g. "1. house, door\n2.
    // river".
    if (lines.size() == 1)
        return lines.front();
    for (int i = 0; i < lines.size(); ++i)
        lines[i] = QStringLiteral("%1. %2").arg(i + 1).arg(lines[i]);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

std::vector<DictdImporter::Entry> DictionaryGenerator::generate(std::size_t count, std::uint64_t seed)
{
    Random random(seed);
    std::vector<DictdImporter::Entry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The headword is drawn before the translation for each entry; changing that order or the
        // number of draws changes every entry a given seed produces.
        QString word = headword(random);
        QString text = translation(random);
        entries.push_back({std::move(word), std::move(text)});
    }
    // QString's < compares UTF-16 code units, so accented letters and "ñ" sort after "z"; the
    // stable sort keeps equal headwords in the order they were generated, so the output stays the
    // same for a seed.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const DictdImporter::Entry& a, const DictdImporter::Entry& b) { return a.headword < b.headword; });
    return entries;
}

} // namespace velorin::tools
