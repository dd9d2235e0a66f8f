#include "TestEnv.h"

#include "main/Tfrmkor.h"
#include "tree/TreeModel.h"

#include <QTreeView>
#include <QtTest>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void showsTheListsOfThePortableTree();
    void followsCoreChanges();
};

void TestMainWindow::showsTheListsOfThePortableTree() {
    TTestEnv env;
    env.WriteFile(
        "kor/User/Listen/Std-Projekte.Liste",
        "*EndEntry\r\nKurzInfo=Kunden\r\nArt     =200\r\n*EndEntry\r\n KurzInfo=Angebot\r\n Art     =240\r\n"
        " *EndEntry\r\n");
    env.WriteFile("kor/User/Listen/Std-Archiv.Liste", "*EndEntry\r\n");
    env.WriteFile("kor/User/Listen/Fremd.txt", "*EndEntry\r\n");
    env.WriteFile("kor/User/Listen-User/anna.Liste", "KurzInfo=Privat\r\nArt     =zwei\r\n");
    Tfrmkor window(env.Path() + "/kor");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("kor 3"));

    TTreeModel* model = window.Model();
    QCOMPARE(model->rowCount(), 3);
    QStringList lists;
    for (int i = 0; i < 3; ++i)
        lists << model->index(i, 0).data().toString();
    QCOMPARE(lists, QStringList({"anna", "Archiv", "Projekte"}));
    const QModelIndex projekte = model->index(2, 0);
    QCOMPARE(model->rowCount(projekte), 1);
    const QModelIndex kunden = model->index(0, 0, projekte);
    QCOMPARE(kunden.data().toString(), QString("Kunden"));
    QCOMPARE(model->index(0, 0, kunden).data().toString(), QString("Angebot"));
    QCOMPARE(model->parent(model->index(0, 0, kunden)), kunden);
    QVERIFY(kunden.data(Qt::ToolTipRole).toString().startsWith("Kunden (Typ: Gruppe)\n1 Untereintrag"));
    QCOMPARE(window.LoadErrors().size(), 1);
    QVERIFY(window.LoadErrors().first().contains("anna.Liste"));
    // Read-only in this window.
    QCOMPARE(window.TreeView()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestMainWindow::followsCoreChanges() {
    TTestEnv env;
    env.WriteFile("kor/User/Listen/Std-A.Liste", "*EndEntry\r\n");
    Tfrmkor window(env.Path() + "/kor");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TStdTree& tree = window.StdTree();
    TTreeNode* root = tree.Tree().TopLevel(0);
    TTreeNode* g = tree.AddEntry(root, "Gruppe", "", true, 200);
    tree.AddEntry(g, "Notiz", "", true, 240);
    tree.AddEntry(root, "Aaa", "", true, 200);
    tree.Sort();
    const QModelIndex r = window.Model()->index(0, 0);
    QCOMPARE(window.Model()->rowCount(r), 2);
    QCOMPARE(window.Model()->index(0, 0, r).data().toString(), QString("Aaa"));
    QVERIFY(window.TreeView()->isExpanded(r));
    QVERIFY(window.TreeView()->isExpanded(window.Model()->index(1, 0, r)));
    tree.Tree().Delete(g);
    QCOMPARE(window.Model()->rowCount(r), 1);
    {
        TTreeUpdate bracket(tree.Tree());
        tree.AddEntry(root, "Neu", "", true, 200);
    }
    QCOMPARE(window.Model()->rowCount(r), 2);
    QVERIFY(window.TreeView()->isExpanded(window.Model()->index(0, 0)));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
