/*
 * Orders sort keys naturally. NaturalSortKey folds a key to upper case, with umlauts and ß spelled
 * out. NaturalCompareFolded walks two folded keys at once, skipping blanks and control characters
 * and comparing digit runs by value. NaturalCompare folds both sides on each call, while
 * StdElTreeCompareItems and SortTree pass the entries' SortKey texts straight to the comparer.
 * SortTree lets the tree fetch each node's key once per sibling sort.
 */
#include "tree/NaturalCompare.h"

#include "entries/StdEntry.h"
#include "tree/NodeTree.h"

namespace {

// Reads past the end as 0, which the callers treat as the end of a digit run or of the key.
inline char16_t At(QStringView s, qsizetype i) {
    return i < s.size() ? s.data()[i].unicode() : 0;
}

inline bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Shifts ASCII letters up by 100, so 'A' becomes 165 and sorts after '_' (95) and every other
// character below that code.
inline char16_t Mapped(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return char16_t(c + 100);
    return c;
}

// Runs without leading zero: the longer run is the larger number.
int CompareRight(QStringView a, qsizetype i, QStringView b, qsizetype j) {
    // Example: 10 against 9. At the second position only a still has a digit, so the result is +1.
    // Runs of equal length return 0, and the caller then compares their digits.
    for (;; ++i, ++j) {
        const bool da = IsDigit(At(a, i));
        const bool db = IsDigit(At(b, j));
        if (!da && !db)
            return 0;
        if (!da)
            return -1;
        if (!db)
            return +1;
    }
}

// Runs with a leading zero compare digit by digit.
int CompareLeft(QStringView a, qsizetype i, QStringView b, qsizetype j) {
    // Example: 007 against 08. The first digits tie, then 0 < 8 gives -1. A run that ends first is
    // the smaller one.
    for (;; ++i, ++j) {
        const char16_t ca = At(a, i);
        const char16_t cb = At(b, j);
        const bool da = IsDigit(ca);
        const bool db = IsDigit(cb);
        if (!da && !db)
            return 0;
        if (!da)
            return -1;
        if (!db)
            return +1;
        if (ca < cb)
            return -1;
        if (ca > cb)
            return +1;
    }
}

} // namespace

QString NaturalSortKey(const QString& key) {
    QString k;
    k.reserve(key.size() + 4);
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            k += QChar(u >= u'a' && u <= u'z' ? char16_t(u - 32) : u);
            continue;
        }
        switch (u) {
        case u'Ä':
        case u'ä':
            k += QLatin1String("AE");
            break;
        case u'Ö':
        case u'ö':
            k += QLatin1String("OE");
            break;
        case u'Ü':
        case u'ü':
            k += QLatin1String("UE");
            break;
        case u'ß':
            k += QLatin1String("SS");
            break;
        default:
            // Surrogate halves are copied unchanged; other characters are upper-cased one UTF-16
            // unit at a time.
            k += c.isSurrogate() ? c : c.toUpper();
        }
    }
    return k;
}

int NaturalCompareFolded(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    const auto* pa = reinterpret_cast<const char16_t*>(a.data());
    const auto* pb = reinterpret_cast<const char16_t*>(b.data());
    const qsizetype na = a.size();
    const qsizetype nb = b.size();
    for (;;) {
        // Equal ordinary characters decide nothing; digits must start their run comparison.
        while (i < na && j < nb && pa[i] == pb[j] && pa[i] > 32 && !IsDigit(pa[i])) {
            ++i;
            ++j;
        }
        char16_t ca = At(a, i);
        char16_t cb = At(b, j);
        // Characters 1 to 32 (blanks, tabs, control codes) are skipped on both sides, so "A B" and
        // "AB" compare equal.
        while (ca >= 1 && ca <= 32)
            ca = At(a, ++i);
        while (cb >= 1 && cb <= 32)
            cb = At(b, ++j);
        if (IsDigit(ca) && IsDigit(cb)) {
            const int r = (ca == u'0' || cb == u'0') ? CompareLeft(a, i, b, j) : CompareRight(a, i, b, j);
            if (r != 0)
                return r;
            // Runs of equal length: the first differing digit decides, equal runs are passed over.
            while (IsDigit(At(a, i)) && IsDigit(At(b, j))) {
                if (At(a, i) != At(b, j))
                    return At(a, i) < At(b, j) ? -1 : +1;
                ++i;
                ++j;
            }
            continue;
        }
        // Both keys ended together. If only one has ended, its 0 maps below every other character,
        // so the shorter key sorts first.
        if (ca == 0 && cb == 0)
            return 0;
        const char16_t ma = Mapped(ca);
        const char16_t mb = Mapped(cb);
        if (ma < mb)
            return -1;
        if (ma > mb)
            return +1;
        ++i;
        ++j;
    }
}

// Folds both keys on every call, unlike the tree comparers below, which pass the entries' keys
// straight through.
int NaturalCompare(const QString& a, const QString& b) {
    return NaturalCompareFolded(NaturalSortKey(a), NaturalSortKey(b));
}

int StdElTreeCompareItems(const TTreeNode& item1, const TTreeNode& item2) {
    const TStdEntry* e1 = item1.Entry();
    const TStdEntry* e2 = item2.Entry();
    if (!e1 || !e2)
        return 0;
    return NaturalCompareFolded(e1->SortKey(), e2->SortKey());
}

// A node without entry yields an empty key, which sorts before any key that has a non-blank
// character.
void SortTree(TNodeTree& tree, TTreeNode* top, bool deep) {
    tree.SortByKey(
        [](const TTreeNode& n) { return n.Entry() ? QStringView(n.Entry()->SortKey()) : QStringView(); },
        NaturalCompareFolded, top, deep);
}
