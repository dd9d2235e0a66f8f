#include "FakePlatform.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "tree/NaturalCompare.h"
#include "tree/TreeFilter.h"

#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// A stack this small overflows in any recursion over a few thousand levels, so a test shows
// one at a depth it can afford to write; loops that keep their path on the heap do not care.
constexpr uint SmallStack = 256 * 1024;

// Runs `work` on a thread with the small stack. Qt Test's checks stay on the test's thread:
// `work` only records what it saw.
template <typename F> bool OnSmallStack(F work) {
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    thread->setStackSize(SmallStack);
    thread->start();
    return thread->wait();
}

// A list of groups nested `depth` levels deep, each the only child of the one above, with
// the note "Ziel" at the bottom and a group "Daneben" beside the top one, exactly as the
// writer lays it out.
QByteArray DeepList(int depth) {
    const QByteArray end = "*EndEntry-----------------------\r\n";
    QByteArray out = end + "KurzInfo=Daneben\r\nArt     =200\r\n" + end;
    out.reserve(qsizetype(depth) * depth * 3 / 2 + qsizetype(depth) * 64);
    for (int level = 1; level <= depth + 1; ++level) {
        const QByteArray in(level >= 2 ? level - 1 : 0, ' ');
        const bool bottom = level == depth + 1;
        out += in + (bottom ? "KurzInfo=Ziel\r\n" : "KurzInfo=Ebene\r\n");
        out += in + (bottom ? "Art     =240\r\n" : "Art     =200\r\n");
        out += in + end;
    }
    return out;
}

// The deepest node below `top`, following first children.
TTreeNode* Bottom(TTreeNode* top, int* depth = nullptr) {
    int d = 0;
    for (; top->HasChildren(); ++d)
        top = top->Child(0);
    if (depth)
        *depth = d;
    return top;
}

// Whether every node from `node` up is shown and every ancestor open.
bool PathOpen(const TTreeNode* node) {
    for (const TTreeNode* a = node; a; a = a->Parent())
        if (a->Hidden() || (a != node && !a->Expanded()))
            return false;
    return true;
}

bool NothingOpen(const TNodeTree& tree) {
    bool open = false;
    tree.ForEach([&](TTreeNode& n) { open = open || n.Expanded(); });
    return open == false;
}

} // namespace

// Lists nested far deeper than anyone would build by hand: nothing on the way walks them
// recursively.
class TestDeepList : public QObject {
    Q_OBJECT
private slots:
    void deepListLoadsSavesAndGoes();
    void deepTreeOperations();
};

void TestDeepList::deepListLoadsSavesAndGoes() {
    constexpr int Depth = 10000;
    TTestEnv env;
    const QByteArray bytes = DeepList(Depth);
    const QString file = env.WriteFile("Std-Tief.Liste", bytes);
    const QString out = env.Path() + "/out.Liste";

    struct {
        TListReadResult Read;
        int Found = 0;
        int Count = 0;
        bool Closed = false;
        bool Saved = false;
        QString SaveError;
        int CountAfterDelete = -1;
    } seen;
    QVERIFY(OnSmallStack([&] {
        TTreeFixture f;
        TFakeAssociations associations;
        TListFile lists(f.Tree, associations);
        seen.Read = lists.ReadListFile(env.Path() + u'/', "Std-Tief.Liste", "Tief", true);
        if (!seen.Read.Root)
            return;
        f.Tree.Sort();
        seen.Count = f.Nodes().Count();
        TTreeNode* bottom = Bottom(seen.Read.Root->Child(1), &seen.Found);
        f.Nodes().ForEach([&](TTreeNode& n) { f.Nodes().Expand(&n); });
        // Closing the branch from the bottom collapses it all the way down.
        bottom->Entry()->CloseNode();
        f.Nodes().Collapse(seen.Read.Root, true);
        seen.Closed = NothingOpen(f.Nodes());
        seen.Saved = TListFile::SaveListFile(seen.Read.Root, out, &seen.SaveError);
        f.Nodes().Delete(seen.Read.Root);
        seen.CountAfterDelete = f.Nodes().Count();
    }));
    QVERIFY2(seen.Read.Complete, qPrintable(seen.Read.Error));
    QCOMPARE(seen.Found, Depth);
    QCOMPARE(seen.Count, Depth + 3); // root, the chain with its note, and the group beside it
    QVERIFY(seen.Closed);
    QVERIFY2(seen.Saved, qPrintable(seen.SaveError));
    QVERIFY(ReadAll(out) == bytes);
    QCOMPARE(seen.CountAfterDelete, 0);
}

void TestDeepList::deepTreeOperations() {
    // Built in memory: a file this deep would be gigabytes of indentation.
    constexpr int Depth = 50000;
    struct {
        int Found = 0;
        bool SearchShowsPath = false;
        bool SearchHidesOthers = false;
        bool ExclusiveShowsPath = false;
        bool ClosedAll = false;
        int Walked = 0;
        int CountAfterDelete = -1;
    } seen;
    QVERIFY(OnSmallStack([&] {
        auto f = std::make_unique<TTreeFixture>();
        TNodeTree& nodes = f->Nodes();
        TTreeNode* root = f->AddList("L");
        f->Tree.BindEntry(nodes.AddChild(root, "Daneben"), "Daneben", artGruppe, "", "", "", "");
        TTreeNode* n = root;
        for (int i = 0; i < Depth; ++i) {
            n = nodes.AddChild(n, "Ebene");
            f->Tree.BindEntry(n, "Ebene", artGruppe, "", "", "", "");
        }
        TTreeNode* bottom = nodes.AddChild(n, "Ziel");
        f->Tree.BindEntry(bottom, "Ziel", artNotiz, "", "", "", "");
        SortTree(nodes);
        Bottom(root->Child(1), &seen.Found);

        {
            TTreeFilter filter(f->Tree);
            filter.RunHistoryEntry("Ziel");
            seen.SearchShowsPath = PathOpen(bottom);
            seen.SearchHidesOthers = root->Child(0)->Hidden();
            filter.btnClearSearchClick();
            filter.ShowBranchExclusive(bottom);
            seen.ExclusiveShowsPath = PathOpen(bottom) && root->Child(0)->Hidden();
            filter.btnCloseOtherClick();
        }
        nodes.Collapse(root, true);
        seen.ClosedAll = NothingOpen(nodes);
        nodes.ForEach([&](TTreeNode&) { ++seen.Walked; });
        nodes.Delete(root->Child(1));
        seen.CountAfterDelete = nodes.Count();
        // A second chain goes with the tree itself.
        n = root;
        for (int i = 0; i < Depth; ++i)
            n = nodes.AddChild(n, "Ebene");
        f.reset();
    }));
    QCOMPARE(seen.Found, Depth);
    QVERIFY(seen.SearchShowsPath);
    QVERIFY(seen.SearchHidesOthers);
    QVERIFY(seen.ExclusiveShowsPath);
    QVERIFY(seen.ClosedAll);
    QCOMPARE(seen.Walked, Depth + 3);
    QCOMPARE(seen.CountAfterDelete, 2);
}

QTEST_GUILESS_MAIN(TestDeepList)
#include "tst_deeplist.moc"
