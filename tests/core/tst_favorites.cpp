// The favourites: pinning, order and separators, the stored lines, and following their nodes.
#include "EditFixture.h"

#include "favorites/Favorites.h"
#include "tree/TreeFilter.h"

#include <QtTest>

namespace {

// L: Doc, G (Inner); R (read-only): Fremd — with the favourites on top.
struct TFavFixture : TEditFixture {
    // Declared before Favorites, because members are built in declaration order and the favourites
    // are given the filter.
    TTreeFilter Filter{Tree};
    TFavorites Favorites{Tree, Filter, Ui};

    // The elements as captions, "-" for separators.
    QStringList Shown() const {
        QStringList out;
        for (int i = 0; i < Favorites.Count(); ++i)
            out << (Favorites.At(i).Separator ? QString("-") : Favorites.Caption(i));
        return out;
    }
    // Adds count notes under L, captioned N0, N1 and so on, as favourites with the silent flag.
    void Fill(int count) {
        for (int i = 0; i < count; ++i)
            Favorites.AddButton(Add(L, QString("N%1").arg(i), artNotiz), true);
    }
};

// Counts the notices the mirrors get.
struct TWatcher : IFavoritesObserver {
    // Whole-list notices received.
    int Changed = 0;
    // Indexes of single favourites reported as changed.
    QList<int> Updated;
    void FavoritesChanged() override { ++Changed; }
    void FavoriteChanged(int index) override { Updated << index; }
};

} // namespace

class TestFavorites : public QObject {
    Q_OBJECT
private slots:
    void addOnceAndMirror();
    void fiftyAtMost();
    void separatorRules_data();
    void separatorRules();
    void movingRemovesDoubleSeparators();
    void storedLines_data();
    void storedLines();
    void favouriteIntoAListNotLoadedIsKept();
    void renameAndDeleteFollowTheNode();
    void clickStartsOrShows();
    void exclusiveShowsOnlyTheBranchAndTheWayBack();
};

void TestFavorites::addOnceAndMirror() {
    TFavFixture f;
    TWatcher w;
    f.Favorites.AddObserver(&w);
    QVERIFY(!f.Favorites.Visible());
    QVERIFY(f.Favorites.AddButton(f.Doc, false));
    QVERIFY(!f.Favorites.AddButton(f.Doc, false)); // already there: nothing
    // A null node is refused as well.
    QVERIFY(!f.Favorites.AddButton(nullptr, false));
    QVERIFY(f.Favorites.Visible());
    QVERIFY(f.Doc->Entry()->FIsFavorite);
    QCOMPARE(f.Shown(), QStringList{"Doc"});
    // One whole-list notice for the one successful add; the two refused adds sent none.
    QCOMPARE(w.Changed, 1);
    // Removing the only favourite clears the entry's flag and hides the favourites again.
    f.Favorites.DeleteButton(0);
    QVERIFY(!f.Doc->Entry()->FIsFavorite);
    QVERIFY(!f.Favorites.Visible());
    f.Favorites.RemoveObserver(&w);
}

void TestFavorites::fiftyAtMost() {
    TFavFixture f;
    f.Fill(49);
    f.Favorites.InsertSeparator(10);
    // 49 favourites plus one separator make 50 elements, the limit.
    QCOMPARE(f.Favorites.Count(), 50);
    // Separators count: the 51st element is refused with the error.
    QVERIFY(!f.Favorites.AddButton(f.Doc, false));
    QCOMPARE(f.Ui.Last().Instruction, QString("Maximale Anzahl der Favoriten erreicht."));
    QCOMPARE(f.Ui.Last().Text, QString("Die maximale Anzahl beträgt 50 Einträge!"));
    // Silently when loading.
    QVERIFY(!f.Favorites.AddButton(f.Doc, true));
    // The silent add is refused too, but adds no second message.
    QCOMPARE(f.Ui.Count(), 1);
}

void TestFavorites::separatorRules_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("insertPos");
    QTest::addColumn<int>("deletePos");
    // Doc, -, G, Inner
    QTest::newRow("followed by a separator") << 0 << -1 << 0;
    QTest::newRow("the separator itself") << 1 << 1 << -1;
    QTest::newRow("followed by a favourite") << 2 << 2 << -1;
    QTest::newRow("the last element") << 3 << -1 << -1;
    QTest::newRow("none") << -1 << -1 << -1;
}

void TestFavorites::separatorRules() {
    QFETCH(int, index);
    QFETCH(int, insertPos);
    QFETCH(int, deletePos);
    TFavFixture f;
    for (TTreeNode* n : {f.Doc, f.G, f.Inner})
        f.Favorites.AddButton(n, false);
    // Puts the separator after element 0, Doc.
    f.Favorites.InsertSeparator(0);
    QCOMPARE(f.Shown(), (QStringList{"Doc", "-", "G", "Inner"}));
    QCOMPARE(f.Favorites.GetSeparatorInsertPos(index), insertPos);
    QCOMPARE(f.Favorites.GetSeparatorDeletePos(index), deletePos);
}

void TestFavorites::movingRemovesDoubleSeparators() {
    TFavFixture f;
    for (TTreeNode* n : {f.Doc, f.G, f.Inner})
        f.Favorites.AddButton(n, false);
    f.Favorites.InsertSeparator(0);
    f.Favorites.InsertSeparator(2);
    QCOMPARE(f.Shown(), (QStringList{"Doc", "-", "G", "-", "Inner"}));
    // Moving G to the end first gives Doc, -, -, Inner, G; the doubled separator is dropped, which
    // leaves four elements.
    f.Favorites.MoveToLastButton(2);
    QCOMPARE(f.Shown(), (QStringList{"Doc", "-", "Inner", "G"}));
    // G moves from index 3 to the front.
    f.Favorites.MoveToFirstButton(3);
    QCOMPARE(f.Shown(), (QStringList{"G", "Doc", "-", "Inner"}));
    // G and Doc swap.
    f.Favorites.MoveUpButton(1);
    QCOMPARE(f.Shown(), (QStringList{"Doc", "G", "-", "Inner"}));
    f.Favorites.MoveDownButton(3); // the last one: nothing
    QCOMPARE(f.Shown(), (QStringList{"Doc", "G", "-", "Inner"}));
    // Removes the separator following element 1, G.
    f.Favorites.DeleteSeparator(1);
    QCOMPARE(f.Shown(), (QStringList{"Doc", "G", "Inner"}));
}

void TestFavorites::storedLines_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("written");
    // The class's own separator line, so the rows do not depend on its text.
    const QString sep = TFavorites::SeparatorMark();
    QTest::newRow("as stored") << QStringList{"L|Doc", sep, "L|G|Inner"}
                               << QStringList{"L|Doc", sep, "L|G|Inner"};
    QTest::newRow("leading separator dropped") << QStringList{sep, "L|Doc"} << QStringList{"L|Doc"};
    QTest::newRow("two separators as one")
        << QStringList{"L|Doc", sep, sep, "L|G"} << QStringList{"L|Doc", sep, "L|G"};
    QTest::newRow("trailing separator kept") << QStringList{"L|Doc", sep} << QStringList{"L|Doc", sep};
    // L is loaded, so a path into it that no node matches is dropped, while a path into the
    // unloaded X is kept.
    QTest::newRow("gone from a loaded list") << QStringList{"L|Weg", "L|G"} << QStringList{"L|G"};
    QTest::newRow("letter case matters") << QStringList{"L|doc"} << QStringList{};
    QTest::newRow("twice kept once") << QStringList{"L|Doc", "L|Doc", "X|Y", "X|Y"}
                                     << QStringList{"L|Doc", "X|Y"};
}

void TestFavorites::storedLines() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, written);
    TFavFixture f;
    // Load and then write back, so every row checks the normalised lines.
    f.Favorites.Load(stored);
    QCOMPARE(f.Favorites.GetkorPathListe(), written);
}

// A list hidden or offline at start-up keeps its favourites for the next start.
void TestFavorites::favouriteIntoAListNotLoadedIsKept() {
    TFavFixture f;
    // A path into a list that is not present is kept unbound, with its last segment as caption.
    f.Favorites.Load({"Versteckt|Gruppe|Angebot", "L|Doc"});
    QCOMPARE(f.Shown(), (QStringList{"Angebot", "Doc"}));
    QVERIFY(!f.Favorites.At(0).Node);
    QCOMPARE(f.Favorites.GetkorPathListe(), (QStringList{"Versteckt|Gruppe|Angebot", "L|Doc"}));
    // Used while the list is still not there: the entry is reported gone and stays.
    QVERIFY(!f.Favorites.Resolve(0));
    QCOMPARE(f.Ui.Last().Instruction, QString("Eintrag nicht gefunden"));
    QCOMPARE(f.Favorites.Count(), 2);
    // Once the list is shown, it is found by its path.
    TTreeNode* list = f.AddList("Versteckt");
    TTreeNode* group = f.Add(list, "Gruppe", artGruppe);
    TTreeNode* node = f.Add(group, "Angebot", artNotiz);
    QCOMPARE(f.Favorites.Resolve(0), node);
    QVERIFY(node->Entry()->FIsFavorite);
}

void TestFavorites::renameAndDeleteFollowTheNode() {
    TFavFixture f;
    TWatcher w;
    f.Favorites.AddObserver(&w);
    f.Favorites.AddButton(f.Inner, false);
    // Renames G to Gruppe; UpdateNode then rebuilds the favourite's path and sends a
    // single-favourite notice for index 0.
    f.Editing.EndEditItem(f.G, "Gruppe");
    f.Favorites.UpdateNode(f.Inner);
    QCOMPARE(f.Favorites.KorPath(0), QString("L|Gruppe|Inner"));
    QVERIFY(w.Updated.contains(0));
    // The group goes: the favourite stays, unbound, with its path.
    f.Editing.DeleteEntries({f.Find("L|Gruppe")});
    QCOMPARE(f.Favorites.Count(), 1);
    QVERIFY(!f.Favorites.At(0).Node);
    QCOMPARE(f.Favorites.GetkorPathListe(), QStringList{"L|Gruppe|Inner"});
    QCOMPARE(f.Favorites.Caption(0), QString("Inner"));
    // An unbound favourite starts nothing and quotes its stored path in the message.
    QVERIFY(!f.Favorites.ExecuteButton(0, {}));
    QCOMPARE(f.Ui.Last().Text, QString("Der Eintrag\r\nL|Gruppe|Inner\r\nkann nicht mehr gefunden werden!"));
    f.Favorites.RemoveObserver(&w);
}

void TestFavorites::clickStartsOrShows() {
    TFavFixture f;
    f.UserPar.FOpenFavoritExclusive = false;
    f.Favorites.AddButton(f.Doc, false);
    f.Favorites.AddButton(f.Inner, false);
    QList<TTreeNode*> started;
    // The start callback receives the nodes that are started rather than shown.
    const auto start = [&](TTreeNode* n) { started << n; };
    // A document starts; the tree stays as it is.
    QVERIFY(!f.Favorites.ExecuteButton(0, start));
    QCOMPARE(started, QList<TTreeNode*>{f.Doc});
    QVERIFY(!f.Nodes().Selected());
    // A note is shown in the tree with the other branches closed.
    f.Nodes().Expand(f.R);
    // Expanding R and selecting Fremd lets the test check that R is collapsed and Fremd is
    // remembered as the path before the search.
    f.Nodes().SetSelected(f.Fremd);
    QVERIFY(f.Favorites.ExecuteButton(1, start));
    QCOMPARE(started.size(), 1);
    QCOMPARE(f.Nodes().Selected(), f.Inner);
    QVERIFY(f.G->Expanded() && f.L->Expanded());
    QVERIFY(!f.R->Expanded());
    QCOMPARE(f.Filter.PathBeforeSearch(), QString("R|Fremd"));
    QVERIFY(f.Filter.Buttons().ClearAndBack);
}

void TestFavorites::exclusiveShowsOnlyTheBranchAndTheWayBack() {
    TFavFixture f;
    f.UserPar.FOpenFavoritExclusive = true;
    f.Favorites.AddButton(f.G, false);
    f.Nodes().SetSelected(f.Doc);
    // With exclusive opening, only G's branch stays visible under the filter, and G is selected.
    QVERIFY(f.Favorites.ExecuteButton(0, {}));
    QVERIFY(f.Nodes().FilterVisible());
    QVERIFY(f.Doc->Hidden() && f.R->Hidden());
    QVERIFY(!f.G->Hidden() && !f.Inner->Hidden() && !f.L->Hidden());
    QCOMPARE(f.Nodes().Selected(), f.G);
    // "Filter löschen und zurück" returns to the node selected before.
    f.Filter.btnClearAndBackClick();
    QCOMPARE(f.Nodes().Selected(), f.Doc);
    QVERIFY(!f.Nodes().FilterVisible());
}

QTEST_MAIN(TestFavorites)
#include "tst_favorites.moc"
