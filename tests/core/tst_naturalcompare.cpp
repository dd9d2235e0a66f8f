/*
 * Checks the natural string order behind tree sorting, and the sibling order that the tree's Sort
 * builds from it. The data-driven compare test takes pairs of strings with an expected sign. The
 * other three tests bind entries of given kinds under a TTreeFixture list, call Sort and read back
 * the child order. Sort is expected to put containers first, to follow later changes of text and
 * kind, to reach into groups, and to keep the insertion order of entries that compare equal.
 */
#include "FakePlatform.h"

#include "entries/StdEntry.h"
#include "tree/NaturalCompare.h"

#include <QtTest>

class TestNaturalCompare : public QObject {
    Q_OBJECT
private slots:
    void compare_data();
    void compare();
    void siblingsSortContainersFirst();
    void sortKeyFollowsRenameAndKind();
    void sortIsRecursiveAndStable();
};

// Each row gives the expected sign of NaturalCompare(a, b), and compare also checks the reversed
// call, so every row asserts antisymmetry. Digit runs compare by value, so "Projekt 2" sorts
// before "Projekt 10". Where leading zeros are involved, the rows expect a digit-by-digit order:
// "x09" follows "x010" because 9 is greater than 1 at the second digit.
void TestNaturalCompare::compare_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("numbers by value") << "Projekt 2"
                                      << "Projekt 10" << -1;
    QTest::newRow("leading zero digit by digit") << "Projekt 007"
                                                 << "Projekt 7" << -1;
    QTest::newRow("leading zero shorter first") << "x01"
                                                << "x011" << -1;
    QTest::newRow("leading zero digits decide") << "x09"
                                                << "x010" << +1;
    QTest::newRow("equal numbers then text") << "a10b"
                                             << "a10c" << -1;
    QTest::newRow("same length numbers") << "a19"
                                         << "a21" << -1;
    QTest::newRow("alphabetic") << "Projekt Alpha"
                                << "Projekt Beta" << -1;
    QTest::newRow("blanks ignored") << "ab"
                                    << "a b" << 0;
    QTest::newRow("control chars ignored") << "a\tb"
                                           << "ab" << 0;
    QTest::newRow("case ignored") << "äpfel"
                                  << "ÄPFEL" << 0;
    // Ä is expected to sort as if spelled AE. "AErger" comes after "Adam" because E is greater
    // than D, and before "Affe" because E is less than F.
    QTest::newRow("umlaut spelled out, after Adam") << "Ärger"
                                                    << "Adam" << +1;
    QTest::newRow("umlaut spelled out, before Affe") << "Ärger"
                                                     << "Affe" << -1;
    QTest::newRow("Mueller") << "Müller"
                             << "Mueller" << 0;
    // ß is expected to equal SS, and since case is ignored, "Straße" and "STRASSE" compare as
    // equal.
    QTest::newRow("sharp s") << "Straße"
                             << "STRASSE" << 0;
    QTest::newRow("prefix first") << "Test"
                                  << "Test 1" << -1;
    QTest::newRow("punctuation before letters") << "[Archiv]"
                                                << "Alpha" << -1;
    QTest::newRow("underscore before letters") << "_intern"
                                               << "Alpha" << -1;
    QTest::newRow("digits before letters") << "2024"
                                           << "Alpha" << -1;
    QTest::newRow("section sign equals C") << "§"
                                           << "C" << 0;
    QTest::newRow("yen sign equals A") << QString(QChar(165)) << "a" << 0;
    QTest::newRow("E acute after Z") << "É"
                                     << "Z" << +1;
    QTest::newRow("empty before anything") << ""
                                           << "a" << -1;
    QTest::newRow("both empty") << ""
                                << "" << 0;
    QTest::newRow("container prefix first") << "#Zeta"
                                            << "_Alpha" << -1;
    // The 30-digit run must still win on value against "99", even though it is far too large for
    // any 64-bit integer.
    QTest::newRow("huge numbers") << "v123456789012345678901234567890"
                                  << "v99" << +1;
}

void TestNaturalCompare::compare() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    // Folds any result into -1, 0 or +1, because NaturalCompare only has to return a value of the
    // right sign.
    const auto sgn = [](int v) { return (v > 0) - (v < 0); };
    QCOMPARE(sgn(NaturalCompare(a, b)), sign);
    QCOMPARE(sgn(NaturalCompare(b, a)), -sign);
}

void TestNaturalCompare::siblingsSortContainersFirst() {
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    // Kinds 200 and 201 are expected to sort ahead as containers, while kinds 0, 150 and 240 sort
    // among the plain entries by name. Within each group the natural order applies, so "Datei 2"
    // precedes "Datei 10".
    const QList<QPair<QString, int>> entries = {{"Alpha", 0},       {"Zeta", 200},    {"Datei 10", 0},
                                                {"Datei 2", 0},     {"Ordner", 201},  {"link", 150},
                                                {"Bemerkung", 240}, {"Gruppe B", 200}};
    for (const auto& [label, art] : entries)
        f.Tree.BindEntry(f.Nodes().AddChild(root, label), label, art, "", "", "", "/x/");
    f.Tree.Sort();
    QStringList order;
    for (int i = 0; i < root->ChildCount(); ++i)
        order << root->Child(i)->Text();
    QCOMPARE(order, QStringList(
                        {"Gruppe B", "Ordner", "Zeta", "Alpha", "Bemerkung", "Datei 2", "Datei 10", "link"}));
    // Sort must also renumber Index() so that it matches each child's new position.
    for (int i = 0; i < root->ChildCount(); ++i)
        QCOMPARE(root->Child(i)->Index(), i);
}

void TestNaturalCompare::sortKeyFollowsRenameAndKind() {
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    TStdEntry* a = f.Tree.BindEntry(f.Nodes().AddChild(root, "a"), "a", 0, "", "", "", "/x/");
    TStdEntry* b = f.Tree.BindEntry(f.Nodes().AddChild(root, "b"), "b", 0, "", "", "", "/x/");
    f.Tree.Sort();
    QCOMPARE(root->Child(0)->Entry(), a);
    // Both the entry's KurzInfo and the node's text change before the next Sort, which is then
    // expected to put b first.
    a->SetKurzInfo("c");
    a->Node()->SetText("c");
    f.Tree.Sort();
    QCOMPARE(root->Child(0)->Entry(), b);
    a->SetArt(200); // a group now: containers first
    f.Tree.Sort();
    QCOMPARE(root->Child(0)->Entry(), a);
}

void TestNaturalCompare::sortIsRecursiveAndStable() {
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    TTreeNode* g = f.Nodes().AddChild(root, "G");
    // G is bound as kind 200, a container, so Sort has to reach its children as well.
    f.Tree.BindEntry(g, "G", 200, "", "", "", "");
    TStdEntry* first = f.Tree.BindEntry(f.Nodes().AddChild(g, "a b"), "a b", 0, "", "", "", "/x/");
    f.Tree.BindEntry(f.Nodes().AddChild(g, "z"), "z", 0, "", "", "", "/x/");
    TStdEntry* second = f.Tree.BindEntry(f.Nodes().AddChild(g, "ab"), "ab", 0, "", "", "", "/x/");
    f.Tree.Sort();
    // "a b" and "ab" compare equal because blanks are ignored, so a stable sort keeps their
    // insertion order. "z", added between them, moves behind both.
    QCOMPARE(g->Child(0)->Entry(), first);
    QCOMPARE(g->Child(1)->Entry(), second);
    QCOMPARE(g->Child(2)->Text(), QString("z"));
}

QTEST_GUILESS_MAIN(TestNaturalCompare)
#include "tst_naturalcompare.moc"
