#include "LauncherFixture.h"

#include "commands/CommandController.h"
#include "entries/StdEntry.h"
#include "tree/DirectoryFill.h"

#include <QDir>
#include <QtTest>

#include <memory>

using namespace PopUp;

namespace {

// The controller with every seam recording "<seam> <tag> <node text>".
struct TCmdFixture {
    TLauncherFixture L;
    TTreeFixture T;
    TDirectoryFill Fill{T.Tree, L.Ui};
    bool Writable = true;
    std::unique_ptr<TCommandController> C;
    TTreeNode* Root = T.AddList("L");
    TTreeNode* DropTarget = nullptr;
    QStringList Calls;

    TCmdFixture() {
        C = std::make_unique<TCommandController>(
            TCommandController::TServices{T.Tree, Fill, L.Ui, L.Starter, L.Assoc,
                                          [this](TTreeNode*, bool) { return Writable; }},
            &L.Launcher());
        C->SetCurrentDirHook([](const QString&) { return true; });
        TCommandSeams& s = C->Seams;
        const auto one = [this](const char* name) {
            return [this, name](TTreeNode* n) { Calls << QString(name) + u' ' + n->Text(); };
        };
        const auto tagged = [this](const char* name) {
            return [this, name](int tag, TTreeNode* n) {
                Calls << QString(name) + u' ' + QString::number(tag) + u' ' + n->Text();
            };
        };
        s.DeleteEntry = one("Delete");
        s.RenameEntry = one("Rename");
        s.ShowEntryProperties = one("Properties");
        s.CloseOtherBranches = one("CloseOther");
        s.ShowBranchExclusive = one("Exclusive");
        s.AddFavorite = one("Favorite");
        s.EntryBuffer = tagged("Buffer");
        s.ClipboardPath = tagged("Clipboard");
        s.NewEntry = [this](int tag, TTreeNode* n, bool alt) {
            Calls << QStringLiteral("New %1 %2%3").arg(tag).arg(n->Text(), alt ? " alt" : "");
        };
        s.DragParentNode = [this] { return DropTarget; };
    }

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
    void init() {
        FCwd = QDir::currentPath();
        F = std::make_unique<TCmdFixture>();
    }
    void cleanup() {
        F.reset();
        QDir::setCurrent(FCwd);
    }

    void routing_data();
    void routing();
    void deleteAsksFirst();
    void ownHandlers();
    void dropTarget();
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

void TstCommands::routing_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("call");

    QTest::newRow("rename") << int(ListPopUpRename) << "Rename Doc";
    QTest::newRow("properties") << int(ListPopUpEigenschaften) << "Properties Doc";
    QTest::newRow("close other branches") << int(ListPopUpCloseOther) << "CloseOther Doc";
    QTest::newRow("cut") << int(ListPopUpCut) << "Buffer 1082 Doc";
    QTest::newRow("copy") << int(ListPopUpCopy) << "Buffer 1084 Doc";
    QTest::newRow("paste") << int(ListPopUpPaste) << "Buffer 1083 Doc";
    QTest::newRow("copy path") << int(ListPopUpCPPfad) << "Clipboard 1400 Doc";
    QTest::newRow("paste path") << int(ListPopUpCPPfadInsert) << "Clipboard 1401 Doc";
    QTest::newRow("copy name") << int(ListPopUpCPName) << "Clipboard 1403 Doc";
    QTest::newRow("document") << int(ListPopUpNeuesDoc) << "New 1005 Doc";
    QTest::newRow("linked program") << int(ListPopUpNeuPGM) << "New 1008 Doc";
    QTest::newRow("directory") << int(ListPopUpDir) << "New 201 Doc";
    QTest::newRow("internet link") << int(ListPopUpNeuWWW) << "New 1006 Doc";
    QTest::newRow("group") << int(ListPopUpNeueGruppe) << "New 1002 Doc";
    QTest::newRow("note") << int(ListPopUpNeueNotiz) << "New 1015 Doc";
    QTest::newRow("file manager") << int(ListPopUpNeuDM) << "New 101 Doc";
    QTest::newRow("shell") << int(ListPopUpNeuDOS) << "New 100 Doc";
    QTest::newRow("program from PATH") << int(ListPopUpNeuPathVar) << "New 1013 Doc";
    QTest::newRow("control panel") << int(ListPopUpSpezSystem) << "New 1102 Doc";
}

void TstCommands::routing() {
    QFETCH(int, item);
    QFETCH(QString, call);
    TTreeNode* doc = F->Add(F->Root, "Doc", artDatei, "a.txt", F->L.Base + "/");
    F->C->Seams.CanPasteBuffer = [](TTreeNode*) { return true; };
    F->C->Seams.ClipboardHoldsPath = [] { return true; };
    F->T.Nodes().SetSelected(doc);
    QVERIFY(F->C->StdElTreeContextPopup(nullptr));
    QVERIFY(F->C->ListPopUpMain().Acts(item));
    F->C->ListPopUpHandler(item);
    QCOMPARE(F->Calls, QStringList{call});
    QCOMPARE(F->L.Ui.Count(), 0);
}

void TstCommands::deleteAsksFirst() {
    TTreeNode* doc = F->Add(F->Root, "Doc", artDatei, "a.txt");
    F->T.Nodes().SetSelected(doc);
    F->L.Ui.Answer(DlgResult::No);
    F->C->ListPopUpHandler(ListPopUpDelete);
    QCOMPARE(F->L.Ui.Last().Instruction,
             QString("Sollen die selektierten Einträge\r\naus der Liste entfernt werden?"));
    QCOMPARE(F->L.Ui.Last().Title, QString("kor 3"));
    QVERIFY(F->Calls.isEmpty());
    F->L.Ui.Answer(DlgResult::Yes);
    F->C->ListPopUpHandler(ListPopUpDelete);
    QCOMPARE(F->Calls, QStringList{"Delete Doc"});
}

void TstCommands::ownHandlers() {
    TTreeNode* doc = F->Add(F->Root, "Doc", artDatei, "a.txt");
    F->T.Nodes().SetSelected(doc);
    F->C->ListPopUpHandler(ListPopUpShowNodeExklusive);
    F->C->ListPopUpHandler(ListPopUpAddFavorite);
    QCOMPARE(F->Calls, (QStringList{"Exclusive Doc", "Favorite Doc"}));
    // A separator or a submenu carries no command.
    F->C->ListPopUpHandler(ListPopUpCP);
    F->C->ListPopUpHandler(N4);
    QCOMPARE(F->Calls.size(), 2);
}

void TstCommands::dropTarget() {
    TTreeNode* g = F->Add(F->Root, "G", artGruppe);
    F->T.Nodes().SetSelected(F->Root);
    F->C->ExecuteCommand(1009, nullptr, true);
    QVERIFY(F->Calls.isEmpty()); // no drop target
    F->DropTarget = g;
    F->C->ExecuteCommand(1009, F->Root, true);
    F->C->ExecuteCommand(1009, F->Root, false);
    QCOMPARE(F->Calls, (QStringList{"New 1009 G alt", "New 1009 G"}));
}

void TstCommands::noTarget() {
    for (const TMenuItemDef& d : TListPopUpMain::Items())
        F->C->ExecuteCommand(d.Tag, nullptr);
    F->C->StdElTreeDblClick();
    F->C->StdElTreeKeyPress();
    QVERIFY(F->Calls.isEmpty());
    QCOMPARE(F->L.Ui.Count(), 0);
    QVERIFY(F->L.Starter.Calls.isEmpty());
}

void TstCommands::closeBranch() {
    TTreeNode* g = F->Add(F->Root, "G", artGruppe);
    TTreeNode* note = F->Add(g, "Notiz", artNotiz);
    F->T.Nodes().Expand(F->Root);
    F->T.Nodes().Expand(g);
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
    F->C->ExecuteCommand(1202, g);
    QCOMPARE(F->T.Icons.SetIconCalls, QStringList{"Notiz"});

    // A file of a directory view (F5 on it): the directory is read again.
    const QString dir = F->L.Env.MakeDir("ordner");
    F->L.Doc("ordner/a.txt");
    TTreeNode* d = F->Add(F->Root, "Ordner", artVerzeichnis, {}, dir + "/");
    QVERIFY(F->Fill.FillDirectory(d));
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
    F->C->ExecuteCommand(1101, doc);
    F->C->ExecuteCommand(1101, dir);
    QCOMPARE(F->L.Starter.Log(),
             (QStringList{"ShowItemProperties " + file, "ShowItemProperties " + F->L.Base + "/docs"}));

    // Gone: message 4 of the catalogue.
    TTreeNode* gone = F->Add(F->Root, "Weg", artDatei, "weg.txt", F->L.Base + "/docs/");
    F->C->ExecuteCommand(1101, gone);
    QCOMPARE(F->L.Ui.Last().Kind, TFakeUi::TKind::MessageBox);
    QCOMPARE(F->L.Ui.Last().Title, QString("kor"));
    QCOMPARE(F->L.Ui.Last().Text, "Die Datei bzw. das Verzeichnis\r\n" + F->L.Base +
                                      "/docs/weg.txt\r\nkonnte nicht gefunden werden!\r\n\r\n");

    // Neither file nor folder: nothing.
    F->L.Starter.Calls.clear();
    F->C->ExecuteCommand(1101, F->Add(F->Root, "Web", artInternetlink, "https://x.org"));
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
    // Before the first popup every item is as designed.
    F->T.Nodes().SetSelected(F->Root);
    F->C->ListPopUpHandler(ListPopUpEigenschaften);
    QCOMPARE(F->Calls, QStringList{"Properties L"});

    // After a popup on the list root, Del and F2 do nothing ...
    QVERIFY(F->C->StdElTreeContextPopup(F->Root));
    F->C->ListPopUpHandler(ListPopUpDelete);
    F->C->ListPopUpHandler(ListPopUpRename);
    F->T.Nodes().SetSelected(doc);
    F->C->ListPopUpHandler(ListPopUpDelete);
    QCOMPARE(F->L.Ui.Count(), 0);
    QCOMPARE(F->Calls.size(), 1);
    // ... until a popup on a deletable entry.
    QVERIFY(F->C->StdElTreeContextPopup(doc));
    F->L.Ui.Answer(DlgResult::Yes);
    F->C->ListPopUpHandler(ListPopUpDelete);
    QCOMPARE(F->Calls.last(), QString("Delete Doc"));

    // A list the user may not write: no renaming by F2.
    F->Writable = false;
    QVERIFY(F->C->StdElTreeContextPopup(doc));
    F->C->ListPopUpHandler(ListPopUpRename);
    QCOMPARE(F->Calls.last(), QString("Delete Doc"));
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
    QVERIFY(!F->C->ListPopUpMain()[ListPopUpOpen].Enabled);
    // A node under the mouse becomes the selected one.
    QVERIFY(F->C->StdElTreeContextPopup(b));
    QCOMPARE(F->T.Nodes().Selected(), b);
    QVERIFY(F->C->ListPopUpMain()[ListPopUpEditor].Visible);
}

void TstCommands::externalProgramCaptions() {
    TListPopUpMain& m = F->C->ListPopUpMain();
    F->L.Launcher().Pgm(TPgmExtern::Editor).Name.clear();
    F->C->SetUtlExternPgm([](const QString& path) { return path == "dateien" ? 5 : 9; });
    QCOMPARE(m[ListPopUpEditor].Caption, QString("Datei im Editor öffnen")); // no name: unchanged
    QCOMPARE(m[ListPopUpDM].Caption, QString("Dateien hier öffnen"));
    QCOMPARE(m[ListPopUpNeuDM].Caption, QString("Dateien"));
    QCOMPARE(m[ListPopUpDOS].Caption, QString("Terminal hier öffnen"));
    QCOMPARE(m[ListPopUpNeuDOS].Caption, QString("Terminal"));
    QCOMPARE(m[ListPopUpDM].ImageIndex, 5);
    QCOMPARE(m[ListPopUpNeuDM].ImageIndex, 5);
    QCOMPARE(m[ListPopUpNeuDOS].ImageIndex, 9);
    F->L.Launcher().Pgm(TPgmExtern::Editor).Name = "Kate";
    F->C->SetUtlExternPgm();
    QCOMPARE(m[ListPopUpEditor].Caption, QString("Datei in Kate öffnen"));
    QCOMPARE(m[ListPopUpNeuDOS].ImageIndex, 9);
}

QTEST_GUILESS_MAIN(TstCommands)
#include "tst_commands.moc"
