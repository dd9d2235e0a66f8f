#include "DialogAnswerer.h"
#include "FakeUi.h"
#include "PortableTree.h"

#include "entries/StdEntry.h"
#include "main/Tfrmkor.h"
#include "settings/QZIniFile.h"
#include "tree/NaturalCompare.h"
#include "tree/TreeModel.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>

#include <QMenu>
#include <QTreeView>
#include <QtTest>

namespace {

// A portable installation whose rights give the login name two shared lists.
struct TInstallation : TPortableTree {
    TInstallation() {
        GrantLists({"Projekte=Schreiben", "Archiv=Lesen"});
        Put("User/Listen/Std-Projekte.Liste", "*EndEntry\r\nKurzInfo=Kunden\r\nArt     =200\r\n*EndEntry\r\n "
                                              "KurzInfo=Angebot\r\n Art     =240\r\n"
                                              " *EndEntry\r\n");
        Put("User/Listen/Std-Archiv.Liste", "*EndEntry\r\n");
        Put("User/Listen/Std-Geheim.Liste", "*EndEntry\r\n"); // no right
    }
};

QStringList TopLevel(const Tfrmkor& window) {
    QStringList names;
    for (int i = 0; i < window.Model()->rowCount(); ++i)
        names << window.Model()->index(i, 0).data().toString();
    return names;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void showsTheListsItsRightsGrant();
    void listsMenuShowsAndHides();
    void savesWithCtrlS();
    void expandingADirectoryShowsItsFolder();
    void freshInstallationStarts();
    void incompleteInstallationCloses();
};

void TestMainWindow::showsTheListsItsRightsGrant() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("kor 3"));
    const QString user = TLinuxPlatform().LoginName();
    QStringList expected{"Archiv", "Projekte", user};
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return NaturalCompare(a, b) < 0; });
    QCOMPARE(TopLevel(window), expected);
    const QModelIndex projekte = window.Model()->index(expected.indexOf("Projekte"), 0);
    const QModelIndex kunden = window.Model()->index(0, 0, projekte);
    QCOMPARE(kunden.data().toString(), QString("Kunden"));
    QCOMPARE(window.Model()->index(0, 0, kunden).data().toString(), QString("Angebot"));
    QVERIFY(kunden.data(Qt::ToolTipRole).toString().startsWith("Kunden (Typ: Gruppe)\n1 Untereintrag"));
    // Write rights as granted.
    const TTreeNode* archiv = TTreeModel::NodeOf(window.Model()->index(expected.indexOf("Archiv"), 0));
    QVERIFY(!archiv->Entry()->HasWritableRights());
    QVERIFY(TTreeModel::NodeOf(projekte)->Entry()->HasWritableRights());
    QVERIFY(window.Session().UserPar.FWartung);
    QVERIFY(window.Session().PgmExtern);
    QCOMPARE(window.Session().PgmExtern->FileName, window.Session().SystemPar.VarFileNameIni);
    window.close();
}

void TestMainWindow::listsMenuShowsAndHides() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QMenu* menu = window.ListsMenu();
    QCOMPARE(menu->actions().size(), 3);
    QAction* archiv = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "Archiv")
            archiv = a;
    QVERIFY(archiv && archiv->isCheckable() && archiv->isChecked());
    archiv->trigger();
    QVERIFY(!archiv->isChecked());
    QVERIFY(!TopLevel(window).contains("Archiv"));
    archiv->trigger();
    QVERIFY(archiv->isChecked());
    QVERIFY(TopLevel(window).contains("Archiv"));
    window.close();
    // The hidden state is stored for the next start.
}

void TestMainWindow::savesWithCtrlS() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TStdTree& tree = window.StdTree();
    TTreeNode* projekte = nullptr;
    for (int i = 0; i < tree.Tree().TopLevelCount(); ++i)
        if (tree.Tree().TopLevel(i)->Text() == "Projekte")
            projekte = tree.Tree().TopLevel(i);
    tree.AddEntry(projekte, "Neue Gruppe", "", true, 200);
    TDialogAnswerer yes({"Ja"});
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(yes.Answered, 1); // the save question of the modified list
    QFile f(inst.UserDir() + "Listen/Std-Projekte.Liste");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("KurzInfo=Neue Gruppe\r\n"));
    QVERIFY(!projekte->Entry()->Liste()->FModifiziert);
    window.close();
}

void TestMainWindow::expandingADirectoryShowsItsFolder() {
    TInstallation inst;
    inst.WriteFile("Daten/a.txt", "x");
    inst.WriteFile("Daten/Unter/b.txt", "x");
    inst.Put("User/Listen/Std-Archiv.Liste", ("*EndEntry\r\nKurzInfo=Daten\r\nArt     =201\r\nPfad    =" +
                                              inst.Path() + "/Daten\r\nFileFilt=0100\r\n*EndEntry\r\n")
                                                 .toUtf8());
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList lists = TopLevel(window);
    const QModelIndex archiv = window.Model()->index(lists.indexOf("Archiv"), 0);
    const QModelIndex daten = window.Model()->index(0, 0, archiv);
    QCOMPARE(daten.data().toString(), QString("Daten"));
    QVERIFY(window.Model()->hasChildren(daten)); // an expand button before it is filled
    QCOMPARE(window.Model()->rowCount(daten), 0);
    window.TreeView()->expand(archiv);
    window.TreeView()->expand(daten);
    QTRY_COMPARE(window.Model()->rowCount(daten), 2);
    QCOMPARE(window.Model()->index(0, 0, daten).data().toString(), QString("Unter"));
    QCOMPARE(window.Model()->index(1, 0, daten).data().toString(), QString("a.txt"));
    window.close();
}

void TestMainWindow::freshInstallationStarts() {
    TPortableTree inst;
    {
        Tfrmkor window(inst.Exe());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.Session().Aborted());
        // The first user administers the new installation and has an own list.
        QVERIFY(QFileInfo(inst.UserDir() + "Ini/Rechte.INI").isFile());
        QCOMPARE(TopLevel(window), QStringList{TLinuxPlatform().LoginName()});
        QVERIFY(window.close());
    }
    QVERIFY(QFileInfo(inst.UserDir() + "Ini-User").isDir());
    const QString settings = inst.UserDir() + "Ini-User/" + TLinuxPlatform().LoginName() + ".INI";
    QVERIFY(QFileInfo(settings).isFile());
    // The launcher's table is in the user's file from the first start on.
    const TQZIniFile ini(settings, false);
    for (const QString slot : {"EDITOR", "DATEIMANAGER", "COMMAND"})
        QVERIFY2(ini.SectionExists("Externe-Programme_" + slot), qPrintable(slot));
}

void TestMainWindow::incompleteInstallationCloses() {
    TPortableTree inst;
    inst.Remove("System/Hilfe/kor.html");
    // The missing file is reported once; the rights of the new installation are not set up.
    TDialogAnswerer ok({"OK", "Abbruch"});
    Tfrmkor window(inst.Exe());
    QVERIFY(window.Session().Aborted());
    QVERIFY(ok.Seen.first().contains("Programmstart wird abgebrochen"));
    QCOMPARE(ok.Seen.filter("Programmstart wird abgebrochen").size(), 1);
    window.show();
    QTRY_VERIFY(!window.isVisible());
    QTRY_VERIFY(!window.isVisible());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
