/*
 * Tests how TTreeModel reports expansion changes of TNodeTree nodes, and how a TTreeView kept in
 * step with it shows them. THarness builds a list of groups of documents, wraps the model in
 * QAbstractItemModelTester and wires both directions: the model's single and batch signals drive
 * the view, and the view's expanded and collapsed signals write back into the node tree. The tests
 * count NodeExpandedChanged, NodesExpandedChanged, dataChanged and TreeWasReset with and without a
 * TTreeUpdate bracket, and ViewFollows checks that every expandable row matches its node.
 */
#include "FakePlatform.h"
#include "TestEnv.h"

#include "entries/StdEntry.h"
#include "tree/TreeFilter.h"
#include "tree/TreeModel.h"
#include "tree/TreeView.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A list of `groups` groups with `perGroup` documents each, the model checked by
// QAbstractItemModelTester and a view that follows the model as the main window's does.
struct THarness {
    // Members are built in declaration order, so F exists before Model takes its nodes, and Model
    // before the tester and spies attach to it.
    TTestEnv Env;
    TTreeFixture F;
    TTreeModel Model{F.Nodes()};
    // The tester checks the model's consistency on each change and reports through QtTest.
    QAbstractItemModelTester Tester{&Model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    TTreeView View;
    TTreeNode* List = nullptr;
    QSignalSpy Single{&Model, &TTreeModel::NodeExpandedChanged};
    QSignalSpy Batch{&Model, &TTreeModel::NodesExpandedChanged};
    QSignalSpy DataChanged{&Model, &QAbstractItemModel::dataChanged};

    explicit THarness(int groups = 3, int perGroup = 4) {
        List = F.AddList("Liste");
        for (int g = 0; g < groups; ++g) {
            TTreeNode* group = Add(List, QString("Gruppe %1").arg(g), artGruppe);
            for (int d = 0; d < perGroup; ++d)
                Add(group, QString("Dokument %1").arg(d), artDatei);
        }
        View.setModel(&Model);
        // A single change is mirrored by its index; a batch change makes the view rebuild its
        // whole expansion from the nodes.
        QObject::connect(&Model, &TTreeModel::NodeExpandedChanged, &View,
                         [this](const QModelIndex& i, bool expanded) { View.setExpanded(i, expanded); });
        QObject::connect(&Model, &TTreeModel::NodesExpandedChanged, &View,
                         [this] { View.MirrorExpansion(F.Nodes(), Model); });
        // Expansion done in the view, such as by a key, is written back into the node tree.
        QObject::connect(&View, &QTreeView::expanded, &View, [this](const QModelIndex& i) {
            F.Nodes().SetExpanded(TTreeModel::NodeOf(i), true);
        });
        QObject::connect(&View, &QTreeView::collapsed, &View, [this](const QModelIndex& i) {
            F.Nodes().SetExpanded(TTreeModel::NodeOf(i), false);
        });
        View.resize(300, 400);
        View.show();
        // Building and showing the view must not count toward a test; Batch is not cleared here,
        // so the tests clear it themselves.
        Single.clear();
        DataChanged.clear();
    }
    ~THarness() { View.setModel(nullptr); }

    TTreeNode* Add(TTreeNode* parent, const QString& label, int art) {
        TTreeNode* n = F.Nodes().AddChild(parent, label);
        // The art of the bound entry decides whether the node may ever have children.
        F.Tree.BindEntry(n, label, art, QString(), QString(), QString(), QString());
        return n;
    }
    // Every node's row is expanded exactly when the node is.
    bool ViewFollows() const {
        bool same = true;
        F.Tree.Tree().ForEach([&](TTreeNode& n) {
            // Rows that can never have children cannot be expanded, so they are skipped.
            if (!TTreeModel::NeverHasChildren(n))
                same = same && View.isExpanded(Model.IndexOf(&n)) == n.Expanded();
        });
        return same;
    }
    // Callers wrap this in a TTreeUpdate to get a single batch report.
    void ExpandAll() {
        F.Nodes().ForEach([this](TTreeNode& n) {
            if (n.HasChildren())
                F.Nodes().Expand(&n);
        });
    }
};

} // namespace

class TstTreeModel : public QObject {
    Q_OBJECT
private slots:
    void expansionIsReported_data();
    void expansionIsReported();
    void closingManyBranchesIsOneReport();
    void structureChangeInBracketResetsOnly();
    void entriesWithoutChildrenNeverExpand_data();
    void entriesWithoutChildrenNeverExpand();
    void asteriskExpandsOnlyContainers();
};

void TstTreeModel::expansionIsReported_data() {
    QTest::addColumn<bool>("bracket");
    QTest::addColumn<bool>("expand");
    QTest::newRow("expand one by one") << false << true;
    QTest::newRow("collapse one by one") << false << false;
    QTest::newRow("expand in a bracket") << true << true;
    QTest::newRow("collapse in a bracket") << true << false;
}

// Outside a bracket each node reports its change; inside one, its end reports all at once.
void TstTreeModel::expansionIsReported() {
    QFETCH(bool, bracket);
    QFETCH(bool, expand);
    THarness h;
    TNodeTree& t = h.F.Nodes();
    if (!expand) {
        // The collapse rows start from a fully open tree, opened in a bracket of its own whose
        // report is cleared below.
        TTreeUpdate all(t);
        h.ExpandAll();
    }
    h.Single.clear();
    h.Batch.clear();
    h.DataChanged.clear();
    {
        // Optional so the same loop runs with or without a bracket; the bracket's report comes
        // when it is destroyed at the closing brace, not while it is open.
        std::optional<TTreeUpdate> update;
        if (bracket)
            update.emplace(t);
        t.ForEach([&](TTreeNode& n) {
            if (n.HasChildren())
                t.SetExpanded(&n, expand);
        });
        if (bracket) {
            QCOMPARE(h.Single.count(), 0);
            QCOMPARE(h.Batch.count(), 0);
        }
    }
    // With 3 groups, 4 nodes have children; outside a bracket each gives one single report and one
    // dataChanged.
    const int containers = 4; // the list and its three groups
    QCOMPARE(h.Single.count(), bracket ? 0 : containers);
    QCOMPARE(h.DataChanged.count(), bracket ? 0 : containers);
    QCOMPARE(h.Batch.count(), bracket ? 1 : 0);
    QVERIFY(h.ViewFollows());
}

// "Alle anderen Zweige schließen" on a big open tree: one report, the path to the node stays.
void TstTreeModel::closingManyBranchesIsOneReport() {
    // 40 groups of 20 documents: 41 open containers to close.
    THarness h(40, 20);
    TNodeTree& t = h.F.Nodes();
    {
        TTreeUpdate all(t);
        h.ExpandAll();
    }
    QVERIFY(h.ViewFollows());
    // Document 3 of group 17; the path to it is the list and group 17.
    TTreeNode* target = h.List->Child(17)->Child(3);
    h.Batch.clear();
    h.Single.clear();
    TTreeFilter filter(h.F.Tree);
    filter.CloseOtherBranches(target);
    QCOMPARE(h.Batch.count(), 1);
    QCOMPARE(h.Single.count(), 0);
    QVERIFY(h.ViewFollows());
    QVERIFY(h.View.isExpanded(h.Model.IndexOf(h.List)));
    QVERIFY(h.View.isExpanded(h.Model.IndexOf(target->Parent())));
    QVERIFY(!h.View.isExpanded(h.Model.IndexOf(h.List->Child(16))));
    // The view's current row is left empty, while the node tree still marks the target as
    // selected.
    QCOMPARE(h.View.currentIndex(), QModelIndex());
    QCOMPARE(t.Selected(), target);
}

// A reset in the same bracket shows every node's state; no second report follows.
void TstTreeModel::structureChangeInBracketResetsOnly() {
    THarness h;
    TNodeTree& t = h.F.Nodes();
    QSignalSpy reset(&h.Model, &TTreeModel::TreeWasReset);
    // The view rebuilds its expansion from the nodes on a reset.
    QObject::connect(&h.Model, &TTreeModel::TreeWasReset, &h.View,
                     [&h] { h.View.MirrorExpansion(h.F.Nodes(), h.Model); });
    {
        TTreeUpdate bracket(t);
        h.ExpandAll();
        // Adding a node inside the bracket turns its end into a reset, which already shows the
        // expansion changes made in the same bracket.
        h.Add(h.List->Child(0), "Neu", artDatei);
        t.Collapse(h.List->Child(1), false);
    }
    QCOMPARE(reset.count(), 1);
    QCOMPARE(h.Batch.count(), 0);
    QVERIFY(h.ViewFollows());
    QVERIFY(h.View.isExpanded(h.Model.IndexOf(h.List->Child(0))));
    QVERIFY(!h.View.isExpanded(h.Model.IndexOf(h.List->Child(1))));
}

void TstTreeModel::entriesWithoutChildrenNeverExpand_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("never");
    QTest::newRow("document") << int(artDatei) << true;
    QTest::newRow("note") << int(artNotiz) << true;
    QTest::newRow("file in a folder") << int(artDateiImVerzeichnis) << true;
    QTest::newRow("empty group") << int(artGruppe) << false;
    QTest::newRow("folder entry") << int(artVerzeichnis) << false;
    QTest::newRow("folder in a folder") << int(artOrdnerImVerzeichnis) << false;
}

void TstTreeModel::entriesWithoutChildrenNeverExpand() {
    QFETCH(int, art);
    QFETCH(bool, never);
    // One empty group, so the added entry is its only child.
    THarness h(1, 0);
    TTreeNode* n = h.Add(h.List->Child(0), "Eintrag", art);
    const QModelIndex i = h.Model.IndexOf(n);
    // The item flag and the static helper must agree for each art.
    QCOMPARE(bool(h.Model.flags(i) & Qt::ItemNeverHasChildren), never);
    QCOMPARE(TTreeModel::NeverHasChildren(*n), never);
    // The list root never is.
    QVERIFY(!(h.Model.flags(h.Model.IndexOf(h.List)) & Qt::ItemNeverHasChildren));
}

// "*" opens every container below the row, and no entry that can hold no children.
void TstTreeModel::asteriskExpandsOnlyContainers() {
    THarness h;
    h.View.setCurrentIndex(h.Model.IndexOf(h.List));
    // "*" on the list row, the top of the tree.
    QTest::keyClick(&h.View, Qt::Key_Asterisk);
    // Waits until the last group is open before checking the whole tree.
    QTRY_VERIFY(h.List->Child(2)->Expanded());
    // Afterwards a node is open exactly when it has children.
    h.F.Nodes().ForEach([](TTreeNode& n) { QCOMPARE(n.Expanded(), n.HasChildren()); });
    QVERIFY(h.ViewFollows());
}

QTEST_MAIN(TstTreeModel)
#include "tst_treemodel.moc"
