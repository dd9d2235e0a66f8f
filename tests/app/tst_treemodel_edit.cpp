// The tree model while nodes move and labels are edited, checked by Qt's model tester.
#include "FakePlatform.h"

#include "entries/StdEntry.h"
#include "tree/TreeModel.h"

#include <QAbstractItemModelTester>
#include <QtTest>

class TestTreeModelEdit : public QObject {
    Q_OBJECT
private slots:
    void moveKeepsNodesAndLevels_data();
    void moveKeepsNodesAndLevels();
    void moveIntoOwnSubtreeIsRefused();
    void moveInsideABracketResetsOnce();
    void labelsEditableAsTold();
};

namespace {

// L: A(A1, A2(A21)), B, C
struct TFixture {
    TTreeFixture F;
    TTreeModel Model{F.Nodes()};
    QAbstractItemModelTester Tester{&Model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    int Deleted = 0;

    TFixture() {
        TTreeNode* l = F.AddList("L");
        TTreeNode* a = Group(l, "A");
        Group(a, "A1");
        Group(Group(a, "A2"), "A21");
        Group(l, "B");
        Group(l, "C");
        F.Nodes().AddDeletionHook([this](TTreeNode&) { ++Deleted; });
    }
    TTreeNode* Group(TTreeNode* parent, const QString& label) {
        TTreeNode* n = F.Nodes().AddChild(parent, label);
        F.Tree.BindEntry(n, label, artGruppe, "", "", "", "");
        return n;
    }
    // The labels below a node in row order, "/" between levels.
    static QString Rows(const QAbstractItemModel& m, const QModelIndex& parent = {}) {
        QStringList out;
        for (int r = 0; r < m.rowCount(parent); ++r) {
            const QModelIndex i = m.index(r, 0, parent);
            const QString below = Rows(m, i);
            out << i.data().toString() + (below.isEmpty() ? QString() : "(" + below + ")");
        }
        return out.join(',');
    }
};

} // namespace

void TestTreeModelEdit::moveKeepsNodesAndLevels_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("newParent");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("rows");
    QTest::newRow("down among siblings") << "L|A"
                                         << "L" << 2 << "L(B,C,A(A1,A2(A21)))";
    QTest::newRow("up among siblings") << "L|C"
                                       << "L" << 0 << "L(C,A(A1,A2(A21)),B)";
    QTest::newRow("same place") << "L|B"
                                << "L" << 1 << "L(A(A1,A2(A21)),B,C)";
    QTest::newRow("deeper") << "L|B"
                            << "L|A|A2|A21" << 0 << "L(A(A1,A2(A21(B))),C)";
    QTest::newRow("subtree up a level") << "L|A|A2"
                                        << "L" << 3 << "L(A(A1),B,C,A2(A21))";
    QTest::newRow("row clamped") << "L|A|A1"
                                 << "L|C" << 99 << "L(A(A2(A21)),B,C(A1))";
}

void TestTreeModelEdit::moveKeepsNodesAndLevels() {
    QFETCH(QString, node);
    QFETCH(QString, newParent);
    QFETCH(int, row);
    QFETCH(QString, rows);
    TFixture t;
    TTreeNode* n = t.F.Find(node);
    TTreeNode* target = t.F.Find(newParent);
    QVERIFY(n && target);
    t.F.Nodes().SetSelected(n);
    const QPersistentModelIndex tracked = t.Model.IndexOf(n);

    QVERIFY(t.F.Nodes().Move(n, target, row));
    QCOMPARE(TFixture::Rows(t.Model), rows);
    QCOMPARE(t.Deleted, 0);
    QCOMPARE(t.F.Nodes().Selected(), n);
    QCOMPARE(TTreeModel::NodeOf(tracked), n);
    QCOMPARE(n->Parent(), target);
    t.F.Nodes().ForEach([](TTreeNode& x) {
        QCOMPARE(x.Level(), x.Parent() ? x.Parent()->Level() + 1 : 0);
        QCOMPARE(x.Parent() ? x.Parent()->Child(x.Index()) : x.Tree()->TopLevel(x.Index()), &x);
    });
}

void TestTreeModelEdit::moveIntoOwnSubtreeIsRefused() {
    TFixture t;
    TTreeNode* a = t.F.Find("L|A");
    const QString before = TFixture::Rows(t.Model);
    QVERIFY(!t.F.Nodes().Move(a, a, 0));
    QVERIFY(!t.F.Nodes().Move(a, t.F.Find("L|A|A2|A21"), 0));
    QCOMPARE(TFixture::Rows(t.Model), before);
}

void TestTreeModelEdit::moveInsideABracketResetsOnce() {
    TFixture t;
    QSignalSpy resets(&t.Model, &QAbstractItemModel::modelReset);
    {
        TTreeUpdate bracket(t.F.Nodes());
        t.F.Nodes().Move(t.F.Find("L|B"), t.F.Find("L|A"), 0);
        t.F.Nodes().Move(t.F.Find("L|C"), t.F.Find("L|A"), 0);
    }
    QCOMPARE(resets.count(), 1);
    QCOMPARE(TFixture::Rows(t.Model), QString("L(A(C,B,A1,A2(A21)))"));
}

void TestTreeModelEdit::labelsEditableAsTold() {
    TFixture t;
    const QModelIndex root = t.Model.IndexOf(t.F.Find("L"));
    const QModelIndex b = t.Model.IndexOf(t.F.Find("L|B"));
    QVERIFY(!(t.Model.flags(b) & Qt::ItemIsEditable));
    QVERIFY(!t.Model.setData(b, "X"));

    t.Model.CanEditLabel = [](TTreeNode* n) { return n->Parent() != nullptr; };
    QStringList edited;
    t.Model.OnLabelEdited = [&](TTreeNode* n, const QString& text) { edited << n->Text() + ">" + text; };
    QVERIFY(t.Model.flags(b) & Qt::ItemIsEditable);
    QVERIFY(!(t.Model.flags(root) & Qt::ItemIsEditable));
    QCOMPARE(b.data(Qt::EditRole).toString(), QString("B"));
    QVERIFY(t.Model.setData(b, "Neu"));
    QCOMPARE(edited, QStringList{"B>Neu"});
}

QTEST_MAIN(TestTreeModelEdit)
#include "tst_treemodel_edit.moc"
