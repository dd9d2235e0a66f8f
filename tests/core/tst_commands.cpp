/*
 * Tests TCommandController, which dispatches the tree's context-menu items, shortcuts and numeric
 * command tags. It runs with real tree editing, directory fill and filter, on a fake desktop that
 * records dialogs, in-place edits and program starts. TCmdFixture wires these services together.
 * init gives every test a fresh fixture, and cleanup destroys it and restores the working
 * directory. A typical test selects a node and calls StdElTreeContextPopup to build the menu for
 * it. It then sends an item through ListPopUpHandler or a tag through ExecuteCommand, and checks
 * what the fakes recorded.
 */
#include "LauncherFixture.h"

#include "commands/CommandController.h"
#include "editing/EntryEditing.h"
#include "entries/StdEntry.h"
#include "tree/DirectoryFill.h"
#include "tree/TreeFilter.h"

#include <QDir>
#include <QtTest>

#include <memory>

using namespace PopUp;

namespace {

// The controller with the real editing and filter on a fake desktop.
struct TCmdFixture {
    TLauncherFixture L;
    TTreeFixture T;
    // Fill, Filter and Editing take references to T.Tree and to members of L, which are declared
    // above and therefore built first. Moving these fields above T or L would pass them
    // unconstructed objects.
    TDirectoryFill Fill{T.Tree, L.Ui};
    TTreeFilter Filter{T.Tree};
    // The last argument becomes the label of a new control-panel entry, which newEntries expects
    // as "L|Einstellungen".
    TEntryEditing Editing{{T.Tree, L.Ui, L.Assoc, &Fill, QStringLiteral("Einstellungen")}};
    // Created in the constructor body, once every service it references has been built.
    std::unique_ptr<TCommandController> C;
    // Every test adds its nodes under this list root. Its entry carries the list flags that the
    // tests check and change.
    TTreeNode* Root = T.AddList("L");

    TCmdFixture() {
        C = std::make_unique<TCommandController>(
            TCommandController::TServices{T.Tree, Fill, L.Ui, L.Starter, L.Assoc, Editing, Filter},
            &L.Launcher());
        // The current-directory hook accepts any path and reports success.
        C->SetCurrentDirHook([](const QString&) { return true; });
    }
    // Clears or sets the list's write flag. shortcutsFollowLastPopup uses it to make the list
    // read-only.
    void SetWritable(bool value) { Root->Entry()->Liste()->FSchreiben = value; }

    // Adds a child under parent and binds an entry of kind art with the given name and path. It
    // then sets the path on the entry again.
    TTreeNode* Add(TTreeNode* parent, const QString& label, int art, const QString& name = {},
                   const QString& path = {}) {
        TTreeNode* n = T.Nodes().AddChild(parent, label);
        T.Tree.BindEntry(n, label, art, {}, {}, name, path);
        n->Entry()->SetPath(path);
        return n;
    }
};

} // namespace

class TstCommands : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each test function, so no tree, answer queue or
    // recorded call carries over between tests.
    void init() {
        FCwd = QDir::currentPath();
        F = std::make_unique<TCmdFixture>();
    }
    void cleanup() {
        F.reset();
        QDir::setCurrent(FCwd);
    }

    void newEntries_data();
    void newEntries();
    void renameOpensTheEditor();
    void unbuiltCommandsHidden_data();
    void unbuiltCommandsHidden();
    void deleteAsksFirst();
    void ownHandlers();
    void noTarget();
    void closeBranch();
    void refresh();
    void windowsProperties();
    void shortcutsFollowLastPopup();
    void contextPopupTarget();
    void externalProgramCaptions();

private:
    std::unique_ptr<TCmdFixture> F;
    QString FCwd;
};

// Each row gives a new-entry menu tag, the expected node path written as list|label, and the
// expected entry kind.
void TstCommands::newEntries_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("added");
    QTest::addColumn<int>("art");
    QTest::newRow("document") << int(ListPopUpNeuesDoc) << "L|brief" << int(artDatei);
    QTest::newRow("linked program") << int(ListPopUpNeuPGM) << "L|kate" << int(artVerknuepftesProgramm);
    QTest::newRow("directory") << int(ListPopUpDir) << "L|Ordner" << int(artVerzeichnis);
    QTest::newRow("file manager") << int(ListPopUpNeuDM) << "L|Ordner" << int(artDateimanager);
    QTest::newRow("shell") << int(ListPopUpNeuDOS) << "L|Ordner" << int(artPowershell);
    QTest::newRow("internet link") << int(ListPopUpNeuWWW) << "L|Internetlink" << int(artInternetlink);
    QTest::newRow("group") << int(ListPopUpNeueGruppe) << "L|Gruppe" << int(artGruppe);
    QTest::newRow("note") << int(ListPopUpNeueNotiz) << "L|Notiz" << int(artNotiz);
    QTest::newRow("program from PATH") << int(ListPopUpNeuPathVar) << "L|Programm" << int(artProgramm);
    QTest::newRow("control panel") << int(ListPopUpSpezSystem) << "L|Einstellungen"
                                   << int(artSpezialVerzeichnis);
}

// Each new-entry item adds its kind next to the selected document, selects it and opens the
// label for editing.
void TstCommands::newEntries() {
    QFETCH(int, item);
    QFETCH(QString, added);
    QFETCH(int, art);
    TTreeNode* doc = F->Add(F->Root, "Doc", artDatei, "a.txt", F->L.Base + "/");
    // Answers are queued for the file, folder and extension dialogs. Each kind takes the answer it
    // asks for, which is why the expected labels are "brief", "kate" and "Ordner".
    F->L.Ui.AnswerFiles({F->L.Doc("brief.txt")});
    F->L.Ui.AnswerFolder(F->L.Env.MakeDir("Ordner"));
    F->L.Ui.AnswerExt({"txt", "/usr/bin/kate", "%U"});
    F->T.Nodes().SetSelected(doc);
    // A null target builds the menu for the selected node. Acts must report the item as active
    // before the handler is called.
    QVERIFY(F->C->StdElTreeContextPopup(nullptr));
    QVERIFY(F->C->ListPopUpMain().Acts(item));
    F->C->ListPopUpHandler(item);
    TTreeNode* n = F->T.Find(added);
    QVERIFY(n);
    QCOMPARE(n->Entry()->Art(), art);
    QCOMPARE(F->T.Nodes().Selected(), n);
    // Exactly one node, the new one, is opened for label editing. The list is marked modified, and
    // no message or question was shown.
    QCOMPARE(F->L.Ui.InplaceEdits, QList<TTreeNode*>{n});
    QVERIFY(F->Root->Entry()->Liste()->FModifiziert);
    QCOMPARE(F->L.Ui.Count(), 0);
}

void TstCommands::renameOpensTheEditor() {
    TTreeNode* doc = F->Add(F->Root, "Doc", artDatei, "a.txt");
    F->T.Nodes().SetSelected(doc);
    QVERIFY(F->C->StdElTreeContextPopup(nullptr));
    F->C->ListPopUpHandler(ListPopUpRename);
    QCOMPARE(F->L.Ui.InplaceEdits, QList<TTreeNode*>{doc});
}

void TstCommands::unbuiltCommandsHidden_data() {
    QTest::addColumn<int>("item");
    // Properties and favourites are menu items that the tests expect to be hidden.
    QTest::newRow("properties") << int(ListPopUpEigenschaften);
    QTest::newRow("favourite") << int(ListPopUpAddFavorite);
}

// What is not built yet is not offered, and its shortcut does nothing.
void TstCommands::unbuiltCommandsHidden() {
    QFETCH(int, item);
    TTreeNode* doc = F->Add(F->Root, "Doc", artDatei, "a.txt", F->L.Base + "/");
    F->T.Nodes().SetSelected(doc);
    QVERIFY(F->C->StdElTreeContextPopup(nullptr));
    // After the popup the item is invisible and inactive. Dispatching it anyway shows nothing and
    // leaves the clipboard empty.
    QVERIFY(!F->C->ListPopUpMain()[item].Visible);
    QVERIFY(!F->C->ListPopUpMain().Acts(item));
    F->C->ListPopUpHandler(item);
    QCOMPARE(F->L.Ui.Count(), 0);
    QVERIFY(F->L.Ui.Clipboard.isEmpty());
}

// Delete runs here without building a popup first. A fresh controller accepts it once a node is
// selected.
void TstCommands::deleteAsksFirst() {
    TTreeNode* doc = F->Add(F->Root, "Doc", artDatei, "a.txt");
    F->T.Nodes().SetSelected(doc);
    // A "No" answer leaves the entry in place. The question's wording and title are checked on
    // that first call.
    F->L.Ui.Answer(DlgResult::No);
    F->C->ListPopUpHandler(ListPopUpDelete);
    QCOMPARE(F->L.Ui.Last().Instruction,
             QString("Sollen die selektierten Einträge\r\naus der Liste entfernt werden?"));
    QCOMPARE(F->L.Ui.Last().Title, QString("kor 3"));
    QVERIFY(F->T.Find("L|Doc"));
    // With "Yes" the entry leaves the tree and the list is marked modified.
    F->L.Ui.Answer(DlgResult::Yes);
    F->C->ListPopUpHandler(ListPopUpDelete);
    QVERIFY(!F->T.Find("L|Doc"));
    QVERIFY(F->Root->Entry()->Liste()->FModifiziert);
}

void TstCommands::ownHandlers() {
    TTreeNode* g = F->Add(F->Root, "G", artGruppe);
    TTreeNode* doc = F->Add(g, "Doc", artDatei, "a.txt");
    F->Add(F->Root, "H", artGruppe);
    F->T.Nodes().SetSelected(doc);
    // Shows only the branch of the selected node, so the sibling group H is hidden.
    F->C->ListPopUpHandler(ListPopUpShowNodeExklusive);
    // Only the branch of the selected node shows.
    QVERIFY(F->T.Find("L|H")->Hidden());
    QVERIFY(!doc->Hidden());
    // A separator or a submenu carries no command.
    F->C->ListPopUpHandler(ListPopUpCP);
    F->C->ListPopUpHandler(N4);
    QCOMPARE(F->L.Ui.Count(), 0);
}

// Every menu tag, plus double click and key press, is run with no node and nothing selected. None
// of them may edit, ask, or start anything.
void TstCommands::noTarget() {
    for (const TMenuItemDef& d : TListPopUpMain::Items())
        F->C->ExecuteCommand(d.Tag, nullptr);
    F->C->StdElTreeDblClick();
    F->C->StdElTreeKeyPress();
    QVERIFY(F->L.Ui.InplaceEdits.isEmpty());
    QCOMPARE(F->L.Ui.Count(), 0);
    QVERIFY(F->L.Starter.Calls.isEmpty());
}

void TstCommands::closeBranch() {
    TTreeNode* g = F->Add(F->Root, "G", artGruppe);
    TTreeNode* note = F->Add(g, "Notiz", artNotiz);
    F->T.Nodes().Expand(F->Root);
    F->T.Nodes().Expand(g);
    // On a leaf, tag 1200 acts on the parent. On an expanded node with children, it closes that
    // node itself.
    F->C->ExecuteCommand(1200, note); // the parent closes and is selected
    QVERIFY(!g->Expanded());
    QCOMPARE(F->T.Nodes().Selected(), g);
    QVERIFY(F->Root->Expanded());
    F->C->ExecuteCommand(1200, F->Root); // expanded with children: itself
    QVERIFY(!F->Root->Expanded());
}

void TstCommands::refresh() {
    // A group: its children's icons are evaluated again.
    TTreeNode* g = F->Add(F->Root, "G", artGruppe);
    F->Add(g, "Notiz", artNotiz);
    F->T.Icons.SetIconCalls.clear();
    // Tag 1202 on a group sets icons again for its children only. The only recorded call is for
    // "Notiz", not for G.
    F->C->ExecuteCommand(1202, g);
    QCOMPARE(F->T.Icons.SetIconCalls, QStringList{"Notiz"});

    // A file of a directory view (F5 on it): the directory is read again.
    const QString dir = F->L.Env.MakeDir("ordner");
    F->L.Doc("ordner/a.txt");
    TTreeNode* d = F->Add(F->Root, "Ordner", artVerzeichnis, {}, dir + "/");
    QVERIFY(F->Fill.FillDirectory(d));
    // b.txt is written after the fill. Refreshing from a child of the directory must re-read its
    // parent, so both files show.
    F->L.Doc("ordner/b.txt");
    F->T.Nodes().SetSelected(d->Child(0));
    QVERIFY(F->C->StdElTreeContextPopup(nullptr));
    F->C->ListPopUpHandler(ListPopUpAkt);
    QCOMPARE(d->ChildCount(), 2);

    // An empty list root: nothing.
    TTreeNode* empty = F->T.AddList("Leer");
    F->T.Icons.SetIconCalls.clear();
    F->C->ExecuteCommand(1202, empty);
    QVERIFY(F->T.Icons.SetIconCalls.isEmpty());
    QCOMPARE(F->L.Ui.Count(), 0);
}

void TstCommands::windowsProperties() {
    const QString file = F->L.Doc("docs/a b.txt");
    TTreeNode* doc = F->Add(F->Root, "Doc", artDatei, "a b.txt", F->L.Base + "/docs/");
    TTreeNode* dir = F->Add(F->Root, "Dir", artVerzeichnis, {}, F->L.Base + "/docs");
    // Tag 1101 passes the file's folder path joined with its name, or the folder path as stored,
    // to the starter's properties call.
    F->C->ExecuteCommand(1101, doc);
    F->C->ExecuteCommand(1101, dir);
    QCOMPARE(F->L.Starter.Log(),
             (QStringList{"ShowItemProperties " + file, "ShowItemProperties " + F->L.Base + "/docs"}));

    // Gone: message 4 of the catalogue.
    TTreeNode* gone = F->Add(F->Root, "Weg", artDatei, "weg.txt", F->L.Base + "/docs/");
    // A missing file produces one message box that names the joined path.
    F->C->ExecuteCommand(1101, gone);
    QCOMPARE(F->L.Ui.Last().Kind, TFakeUi::TKind::MessageBox);
    QCOMPARE(F->L.Ui.Last().Title, QString("kor"));
    QCOMPARE(F->L.Ui.Last().Text, "Die Datei bzw. das Verzeichnis\r\n" + F->L.Base +
                                      "/docs/weg.txt\r\nkonnte nicht gefunden werden!\r\n\r\n");

    // Neither file nor folder: nothing.
    F->L.Starter.Calls.clear();
    F->C->ExecuteCommand(1101, F->Add(F->Root, "Web", artInternetlink, "https://x.org"));
    // A web link produces no new message and no starter call; the count is still the one message
    // from before.
    QCOMPARE(F->L.Ui.Count(), 1);
    QVERIFY(F->L.Starter.Calls.isEmpty());

    // No file manager that shows properties: the user is told.
    F->L.Starter.ShowResult = TShowResult::NoService;
    F->C->ExecuteCommand(1101, doc);
    QCOMPARE(F->L.Ui.Count(), 2);
    QCOMPARE(F->L.Ui.Last().Type, TMsgDlgType::Information);
    QVERIFY(F->L.Ui.Last().Text.contains(file));
}

void TstCommands::shortcutsFollowLastPopup() {
    TTreeNode* doc = F->Add(F->Root, "Doc", artDatei, "a.txt");
    // A popup on the list root blocks Delete and Rename. They stay blocked even after selection
    // moves to doc, until a popup is built on a deletable entry.
    F->T.Nodes().SetSelected(F->Root);
    // After a popup on the list root, Del and F2 do nothing ...
    QVERIFY(F->C->StdElTreeContextPopup(F->Root));
    F->C->ListPopUpHandler(ListPopUpDelete);
    F->C->ListPopUpHandler(ListPopUpRename);
    F->T.Nodes().SetSelected(doc);
    F->C->ListPopUpHandler(ListPopUpDelete);
    QCOMPARE(F->L.Ui.Count(), 0);
    QVERIFY(F->L.Ui.InplaceEdits.isEmpty());
    // ... until a popup on a deletable entry.
    TTreeNode* other = F->Add(F->Root, "Other", artDatei, "b.txt");
    QVERIFY(F->C->StdElTreeContextPopup(doc));
    F->L.Ui.Answer(DlgResult::Yes);
    F->C->ListPopUpHandler(ListPopUpDelete);
    QVERIFY(!F->T.Find("L|Doc"));

    // A list the user may not write: no renaming by F2.
    F->SetWritable(false);
    F->T.Nodes().SetSelected(other);
    QVERIFY(F->C->StdElTreeContextPopup(other));
    F->C->ListPopUpHandler(ListPopUpRename);
    QVERIFY(F->L.Ui.InplaceEdits.isEmpty());
}

void TstCommands::contextPopupTarget() {
    TTreeNode* a = F->Add(F->Root, "A", artNotiz);
    TTreeNode* b = F->Add(F->Root, "B", artDatei, "b.txt");
    // Nothing selected: no menu, nothing visible.
    QVERIFY(!F->C->StdElTreeContextPopup(a));
    QVERIFY(!F->C->ListPopUpMain()[ListPopUpCP].Visible);
    // Empty space below the nodes: the selected node.
    F->T.Nodes().SetSelected(a);
    QVERIFY(F->C->StdElTreeContextPopup(nullptr));
    // A note cannot be opened, so Open is disabled. For a file the editor item is shown.
    QVERIFY(!F->C->ListPopUpMain()[ListPopUpOpen].Enabled);
    // A node under the mouse becomes the selected one.
    QVERIFY(F->C->StdElTreeContextPopup(b));
    QCOMPARE(F->T.Nodes().Selected(), b);
    QVERIFY(F->C->ListPopUpMain()[ListPopUpEditor].Visible);
}

void TstCommands::externalProgramCaptions() {
    TListPopUpMain& m = F->C->ListPopUpMain();
    F->L.Launcher().Pgm(TPgmExtern::Editor).Name.clear();
    // The lookup returns an icon index per program path: 5 for "dateien" and 9 for anything else.
    // These indices land on the file-manager and terminal items.
    F->C->SetUtlExternPgm([](const QString& path) { return path == "dateien" ? 5 : 9; });
    // With the editor's name empty, the default caption stays.
    QCOMPARE(m[ListPopUpEditor].Caption, QString("Datei im Editor öffnen")); // no name: unchanged
    QCOMPARE(m[ListPopUpDM].Caption, QString("Dateien hier öffnen"));
    QCOMPARE(m[ListPopUpNeuDM].Caption, QString("Dateien"));
    QCOMPARE(m[ListPopUpDOS].Caption, QString("Terminal hier öffnen"));
    QCOMPARE(m[ListPopUpNeuDOS].Caption, QString("Terminal"));
    QCOMPARE(m[ListPopUpDM].ImageIndex, 5);
    QCOMPARE(m[ListPopUpNeuDM].ImageIndex, 5);
    QCOMPARE(m[ListPopUpNeuDOS].ImageIndex, 9);
    F->L.Launcher().Pgm(TPgmExtern::Editor).Name = "Kate";
    // Calling again without a lookup rebuilds the editor caption from the new name and leaves the
    // terminal icon at 9.
    F->C->SetUtlExternPgm();
    QCOMPARE(m[ListPopUpEditor].Caption, QString("Datei in Kate öffnen"));
    QCOMPARE(m[ListPopUpNeuDOS].ImageIndex, 9);
}

// Runs the tests under a core application without a GUI.
QTEST_GUILESS_MAIN(TstCommands)
#include "tst_commands.moc"
