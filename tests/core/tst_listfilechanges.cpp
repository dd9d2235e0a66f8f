// A shared list's file renamed or deleted while the program shows the list: unsaved changes
// are saved first, and the menu, the tree, saving and the favourites follow a new name.
#include "FakePlatform.h"
#include "FakeUi.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "entries/StdListen.h"
#include "favorites/Favorites.h"
#include "tree/TreeFilter.h"

#include <QtTest>

namespace {

// Records, at each ListCaptionChanged call, the caption that entry has at that moment, so the log
// shows new names in the order they were reported. It keeps a reference to the listen object, so
// it must be removed as an observer before either of them is destroyed.
class TCaptions : public IStdListenObserver {
public:
    explicit TCaptions(TStdListen& listen) : FListen(listen) {}
    QStringList Log;
    void ListCaptionChanged(int i) override { Log << FListen.Entry(i)->Caption(); }

private:
    TStdListen& FListen;
};

// The lists Archiv (shown) and Versteckt (offered, not shown) of "anna".
struct TFixture : TTreeFixture {
    // Members are built in declaration order after the base's Tree. Each later member takes
    // references to earlier ones: Files uses Associations, Listen uses Files and Ui, and Favorites
    // uses Filter. Reordering them would hand out references to objects not yet constructed.
    TTestEnv Env;
    TFakeUi Ui;
    TFakeAssociations Associations;
    TListFile Files{Tree, Associations};
    TStdListen Listen{Tree, Files, Ui};
    TTreeFilter Filter{Tree};
    TFavorites Favorites{Tree, Filter, Ui};

    TFixture() {
        // The user path and user must be set before any file is written or listed, because File()
        // and the Add calls below build their paths from SystemPar.VarPathListen.
        SystemPar.SetPathUser(Env.Path() + "/User");
        SystemPar.SetUser("anna");
        Env.MakeDir("User/Listen-User");
        for (const char* name : {"Archiv", "Versteckt"})
            Env.WriteFile(QString("User/Listen/Std-%1.Liste").arg(name), ListWith(QString("In ") + name));
        // Archiv is added as shown when ShowList succeeds, which makes it the tree's first
        // top-level node that Root() returns. Versteckt is passed false, so it has a menu entry
        // but no node in the tree.
        Listen.Add(File("Archiv"),
                   Listen.ShowList(SystemPar.VarPathListen, "Std-Archiv.Liste", true, "Archiv"), true, false);
        Listen.Add(File("Versteckt"), false, true, false);
    }
    // This is the full path the listen object knows a list by. Tests rename files on disk by it
    // and compare Filename() against it.
    QString File(const QString& name) const { return SystemPar.VarPathListen + "Std-" + name + ".Liste"; }
    TTreeNode* Root() const { return Tree.Tree().TopLevel(0); }
    // Change adds a child labelled Neu under the shown list's root. A later save of that list is
    // detected by the line KurzInfo=Neu in its file.
    void Change() { Tree.AddEntry(Root(), "Neu", "", true, 200); }
    // This only works while the list is shown, because it goes through the root node's entry.
    bool Modified() const { return Root()->Entry()->Liste()->FModifiziert; }
};

} // namespace

class TestListFileChanges : public QObject {
    Q_OBJECT
private slots:
    void savedBeforeTheFileChanges_data();
    void savedBeforeTheFileChanges();
    void renamedListFollows();
    void favouritesFollowARename();
};

void TestListFileChanges::savedBeforeTheFileChanges_data() {
    // Each row sets whether to edit the list, whether auto-save is on, and which answer to queue
    // (0 queues none). It then gives the expected result of SaveBeforeFileChange and the expected
    // number of questions.
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<int>("questions");
    QTest::newRow("unveraendert") << false << false << 0 << true << 0;
    QTest::newRow("gespeichert") << true << false << int(DlgResult::Yes) << true << 1;
    // Both No and Cancel refuse the file change, so the list stays modified and the file keeps its
    // old content.
    QTest::newRow("abgelehnt") << true << false << int(DlgResult::No) << false << 1;
    QTest::newRow("abgebrochen") << true << false << int(DlgResult::Cancel) << false << 1;
    // With auto-save on, the edit is saved without a question, so no answer is queued.
    QTest::newRow("automatisch") << true << true << 0 << true << 0;
}

void TestListFileChanges::savedBeforeTheFileChanges() {
    QFETCH(bool, change);
    QFETCH(bool, autoSave);
    QFETCH(int, answer);
    QFETCH(bool, allowed);
    QFETCH(int, questions);
    TFixture f;
    f.UserPar.FAutoSaveList = autoSave;
    if (change)
        f.Change();
    if (answer)
        f.Ui.Answer(answer);
    QCOMPARE(f.Listen.SaveBeforeFileChange(f.File("Archiv")), allowed);
    QCOMPARE(f.Ui.Count(), questions);
    // A refused change leaves the edit unsaved. Every allowed row ends unmodified, either because
    // nothing was changed or because the edit was saved.
    QCOMPARE(f.Modified(), !allowed);
    QCOMPARE(ReadAll(f.File("Archiv")).contains("KurzInfo=Neu"), change && allowed);
    // A list that is not shown has nothing to save.
    QVERIFY(f.Listen.SaveBeforeFileChange(f.File("Versteckt")));
    // The count is still the row's value, so the call for the list that is not shown added no
    // question.
    QCOMPARE(f.Ui.Count(), questions);
}

void TestListFileChanges::renamedListFollows() {
    TFixture f;
    TCaptions captions(f.Listen);
    f.Listen.AddObserver(&captions);
    f.Change();
    f.UserPar.FAutoSaveList = true;
    // Each file is renamed on disk first and reported afterwards, for the shown list and then for
    // the one that is not shown.
    QVERIFY(QFile::rename(f.File("Archiv"), f.File("Ablage")));
    f.Listen.ListFileRenamed(f.File("Archiv"), f.File("Ablage"));
    QVERIFY(QFile::rename(f.File("Versteckt"), f.File("Ruhend")));
    f.Listen.ListFileRenamed(f.File("Versteckt"), f.File("Ruhend"));
    // One caption notification comes per rename, for the list that is not shown as well, in call
    // order.
    QCOMPARE(captions.Log, QStringList({"Ablage", "Ruhend"}));
    QCOMPARE(f.Listen.Entry(0)->Filename(), f.File("Ablage"));
    // The rename keeps each entry's shown state: Archiv stays checked and Versteckt stays
    // unchecked.
    QVERIFY(f.Listen.Entry(0)->Checked());
    QVERIFY(!f.Listen.Entry(1)->Checked());
    QCOMPARE(f.Root()->Text(), QString("Ablage"));
    QCOMPARE(f.Root()->Entry()->RealPathAndName(), f.File("Ablage"));
    QVERIFY(f.Modified()); // still the unsaved change, nothing more
    // The renamed entry still maps to the same root node, so the tree was not rebuilt for the
    // rename.
    QCOMPARE(f.Listen.RootOf(f.Listen.Entry(0)), f.Root());
    // Saving goes into the renamed file and nowhere else.
    QVERIFY(f.Listen.SaveModifiedLists());
    QVERIFY(ReadAll(f.File("Ablage")).contains("KurzInfo=Neu"));
    // The save did not recreate the file under the old name.
    QVERIFY(!QFileInfo::exists(f.File("Archiv")));
    // Hiding and showing again reads the renamed file.
    f.Listen.MenuListenWahlClick(f.Listen.Entry(1));
    QVERIFY(f.Listen.Entry(1)->Checked());
    // The observer is removed explicitly, before captions and the fixture go out of scope.
    f.Listen.RemoveObserver(&captions);
}

void TestListFileChanges::favouritesFollowARename() {
    TFixture f;
    TTreeNode* in = f.Root()->Child(0);
    // The first favourite points at the node "In Archiv" of the shown list.
    QVERIFY(f.Favorites.AddButton(in, true));
    // Loaded favourites are "list|path" strings. "Verstecktes|X" belongs to a list whose name only
    // begins with Versteckt, so renaming Versteckt must leave it alone.
    f.Favorites.Load({"Versteckt|In Versteckt", "Verstecktes|X"});
    // The count of 3 is the one favourite added plus the two loaded.
    QCOMPARE(f.Favorites.Count(), 3);
    QVERIFY(QFile::rename(f.File("Archiv"), f.File("Ablage")));
    f.Listen.ListFileRenamed(f.File("Archiv"), f.File("Ablage"));
    f.Favorites.ListRenamed("Archiv", "Ablage");
    // Favourites are told about a rename by list name alone. Versteckt's file is never renamed on
    // disk, yet its favourite follows the new name.
    f.Favorites.ListRenamed("Versteckt", "Ruhend");
    QCOMPARE(f.Favorites.GetkorPathListe(),
             QStringList({"Ablage|In Archiv", "Ruhend|In Versteckt", "Verstecktes|X"}));
    // The favourite still holds the same node pointer after the rename.
    QCOMPARE(f.Favorites.At(0).Node, in);
}

QTEST_GUILESS_MAIN(TestListFileChanges)
#include "tst_listfilechanges.moc"
