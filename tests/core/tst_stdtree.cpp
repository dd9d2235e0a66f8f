/*
 * Qt Test suite that drives TStdTree through a TTreeFixture with a fake platform, and checks what
 * its add and bind calls produce. It covers the label, kind, Name and Path derived from a source
 * string or a file, program lookup on PATH, unique sibling labels, and selection by a "|"-joined
 * korPath. It also covers deletion hooks, observer notifications, update brackets and sorting.
 * TRecorder turns every observer call into a string, so a whole notification sequence compares as
 * one QStringList. Each slot builds its own fixture, but PATH and the current folder are
 * process-wide, so the slots that change them either restore them or leave them set for later
 * slots.
 */
#include "FakePlatform.h"
#include "TestEnv.h"

#include "entries/StdEntry.h"

#include <QDir>
#include <QtTest>

namespace {

// Records what the tree reports, one line per notification.
class TRecorder : public ITreeObserver {
public:
    // Insert lines read "+? parent first last" then "+ parent first last"; removals use "-?" and
    // "-" the same way.
    QStringList Log;
    // A null parent, meaning the top level, or a cleared selection is logged as "-". Adding a
    // top-level node therefore logs "+? - 0 0".
    static QString Name(TTreeNode* n) { return n ? n->Text() : QStringLiteral("-"); }
    void NodesAboutToBeInserted(TTreeNode* p, int f, int l) override {
        Log << QString("+? %1 %2 %3").arg(Name(p)).arg(f).arg(l);
    }
    void NodesInserted(TTreeNode* p, int f, int l) override {
        Log << QString("+ %1 %2 %3").arg(Name(p)).arg(f).arg(l);
    }
    void NodesAboutToBeRemoved(TTreeNode* p, int f, int l) override {
        Log << QString("-? %1 %2 %3").arg(Name(p)).arg(f).arg(l);
    }
    void NodesRemoved(TTreeNode* p, int f, int l) override {
        Log << QString("- %1 %2 %3").arg(Name(p)).arg(f).arg(l);
    }
    void NodeChanged(TTreeNode* n) override { Log << "changed " + Name(n); }
    void LayoutAboutToChange() override { Log << "layout?"; }
    void LayoutChanged() override { Log << "layout"; }
    void TreeAboutToReset() override { Log << "reset?"; }
    void TreeReset() override { Log << "reset"; }
    void SelectionChanged(TTreeNode* n) override { Log << "selected " + Name(n); }
};

} // namespace

// Each private slot is one test case, and Qt runs them in declaration order. A slot with a _data
// partner runs once per row of that table.
class TestStdTree : public QObject {
    Q_OBJECT
private slots:
    void programWithoutFolderIsLookedUpOnPath();
    void uniqueLabels();
    void addBelowALeafAddsASibling();
    void labelsFromSources_data();
    void labelsFromSources();
    void programFromPath();
    void emptyLabelGetsANumber();
    void checkEntry();
    void addFileEntry_data();
    void addFileEntry();
    void bindEntryImagesAndPathSearch();
    void selectByKorPath();
    void selectIntoDirectoryFillsIt();
    void deletionHookRunsForEverySubtreeNode();
    void notifications();
    void updateBracketResetsOnce();
    void sortBelowANode();
};

// Duplicate labels among siblings get " (n)" with the lowest free number. After "Gruppe (1)" is
// deleted, the next duplicate reuses 1 rather than taking 3.
void TestStdTree::uniqueLabels() {
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    QCOMPARE(f.Tree.AddEntry(root, "Gruppe", "", true, 200)->Text(), QString("Gruppe"));
    TTreeNode* one = f.Tree.AddEntry(root, "Gruppe", "", true, 200);
    QCOMPARE(one->Text(), QString("Gruppe (1)"));
    QCOMPARE(f.Tree.AddEntry(root, "Gruppe", "", true, 200)->Text(), QString("Gruppe (2)"));
    f.Nodes().Delete(one);
    TTreeNode* again = f.Tree.AddEntry(root, "Gruppe", "", true, 200);
    QCOMPARE(again->Text(), QString("Gruppe (1)"));
    // The numbered label is stored in the entry's KurzInfo too, not only in the node text.
    QCOMPARE(again->Entry()->KurzInfo(), QString("Gruppe (1)"));
    // Adding a child marks the owning list as modified and expands the parent.
    QVERIFY(root->Entry()->Liste()->FModifiziert);
    QVERIFY(root->Expanded());
    // Case matters.
    QCOMPARE(f.Tree.AddEntry(root, "gruppe", "", true, 200)->Text(), QString("gruppe"));
}

// Adding below a document leaf (art 0) puts the new node next to it under g, not inside it. A null
// parent creates a new top-level node.
void TestStdTree::addBelowALeafAddsASibling() {
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    TTreeNode* g = f.Tree.AddEntry(root, "G", "", true, 200);
    TTreeNode* doc = f.Tree.AddEntry(g, "/d/a.txt", "", true, 0);
    TTreeNode* next = f.Tree.AddEntry(doc, "/d/b.txt", "", true, 0);
    QCOMPARE(next->Parent(), g);
    TTreeNode* top = f.Tree.AddEntry(nullptr, "Neue Liste", "", false, 200);
    QCOMPARE(top->Parent(), nullptr);
}

// art is passed to AddEntry and finalArt is what the entry ends with. label is checked against
// both Text and KurzInfo, and noExt sets FBezNoExt before the add.
void TestStdTree::labelsFromSources_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("noExt");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("finalArt");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    // The source splits at the last separator: "/d/brief.txt" gives Name "brief.txt" and Path
    // "/d/", which keeps the trailing slash.
    QTest::newRow("document") << 0 << "/d/brief.txt" << false << "brief.txt" << 0 << "brief.txt"
                              << "/d/";
    // With noExt only the label drops ".txt"; Name still keeps the full file name.
    QTest::newRow("document without extension label")
        << 0 << "/d/brief.txt" << true << "brief" << 0 << "brief.txt"
        << "/d/";
    // A leading dot is not taken as an extension, so ".profile" stays whole even with noExt set.
    QTest::newRow("dot file keeps its name") << 0 << "/d/.profile" << true << ".profile" << 0 << ".profile"
                                             << "/d/";
    // An art 0 source ending in ".EXE" ends as art 3, so the extension is matched regardless of
    // case.
    QTest::newRow(".exe is a program") << 0 << "/d/prog.EXE" << false << "prog.EXE" << 3 << "prog.EXE"
                                       << "/d/";
    QTest::newRow(".exe without extension label") << 0 << "/d/prog.EXE" << true << "prog" << 3 << "prog.EXE"
                                                  << "/d/";
    // "/d/tool" has no extension; it becomes art 3 only because the test registers it in
    // Platform.Programs.
    QTest::newRow("program file") << 0 << "/d/tool" << false << "tool" << 3 << "tool"
                                  << "/d/";
    // Folder rows keep the whole source as Path, leave Name empty and label with the last
    // component. A trailing slash stays in Path but is ignored for the label.
    QTest::newRow("folder") << 201 << "/home/u/Dokumente" << false << "Dokumente" << 201 << ""
                            << "/home/u/Dokumente";
    QTest::newRow("folder with trailing slash")
        << 201 << "/home/u/Dokumente/" << false << "Dokumente" << 201 << ""
        << "/home/u/Dokumente/";
    // A mount point with a platform label shows as "label (path)". "/mnt/x/" matches the
    // registered "/mnt/x" despite its trailing slash, and having no label it shows its source.
    QTest::newRow("labelled mount point")
        << 201 << "/media/u/STICK" << false << "DATEN (/media/u/STICK)" << 201 << ""
        << "/media/u/STICK";
    QTest::newRow("unlabelled mount point") << 101 << "/mnt/x/" << false << "/mnt/x/" << 101 << ""
                                            << "/mnt/x/";
    // A source without any separator is its own label.
    QTest::newRow("folder without separator") << 100 << "%HOME%" << false << "%HOME%" << 100 << ""
                                              << "%HOME%";
    // An art 150 source goes into Name with an empty Path, and the label is the fixed text
    // "Internetlink".
    QTest::newRow("internet link") << 150 << "https://example.org/" << false << "Internetlink" << 150
                                   << "https://example.org/"
                                   << "";
    // For art 151 the source is both label and Name, and Path becomes "/usr/bin/".
    QTest::newRow("control panel") << 151 << "Windows Systemsteuerung" << false << "Windows Systemsteuerung"
                                   << 151 << "Windows Systemsteuerung"
                                   << "/usr/bin/";
    QTest::newRow("group") << 200 << "Neue Gruppe" << false << "Neue Gruppe" << 200 << ""
                           << "";
    QTest::newRow("note") << 240 << "x" << false << "Notiz" << 240 << ""
                          << "";
    // "pdf|/usr/bin/okular.bin" splits at the first bar into SpezString "pdf" and the program
    // path. noExt then trims the label to "okular".
    QTest::newRow("linked program") << 2 << "pdf|/usr/bin/okular.bin" << true << "okular" << 2 << "okular.bin"
                                    << "/usr/bin/";
    // Each bar in a group label becomes a blank and the trailing one is dropped: "a|b|" gives "a
    // b".
    QTest::newRow("bars become blanks") << 200 << "a|b|" << false << "a b" << 200 << ""
                                        << "";
}

void TestStdTree::labelsFromSources() {
    QFETCH(int, art);
    QFETCH(QString, source);
    QFETCH(bool, noExt);
    QFETCH(QString, label);
    QFETCH(int, finalArt);
    QFETCH(QString, name);
    QFETCH(QString, path);
    TTreeFixture f;
    // Labels are derived while AddEntry runs, so FBezNoExt and the platform data must be set
    // first.
    f.UserPar.FBezNoExt = noExt;
    f.Platform.MountPoints = {"/media/u/STICK", "/mnt/x"};
    f.Platform.Labels.insert("/media/u/STICK", "DATEN");
    f.Platform.Programs.insert("/d/tool");
    TTreeNode* n = f.Tree.AddEntry(f.AddList("L"), source, "", true, art);
    QCOMPARE(n->Text(), label);
    const TStdEntry* e = n->Entry();
    QCOMPARE(e->KurzInfo(), label);
    QCOMPARE(e->Art(), finalArt);
    QCOMPARE(e->Name(), name);
    QCOMPARE(e->Path(), path);
    if (art == 2)
        QCOMPARE(e->SpezString(), QString("pdf"));
}

// The first PATH folder "leer" does not exist, and only the second one holds an executable
// "werkzeug".
void TestStdTree::programFromPath() {
    TTestEnv env;
    env.WriteFile("bin/werkzeug", "#!/bin/sh\n");
    QFile::setPermissions(env.Path() + "/bin/werkzeug", QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(env.Path() + "/leer:" + env.Path() + "/bin"));
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");

    // A program name that PATH does not resolve keeps art 3, its name and an empty Path. PathSave
    // stays false and FDocumentPfad is left empty.
    TTreeNode* missing = f.Tree.AddEntry(root, "Programm", "", true, 3);
    QCOMPARE(missing->Text(), QString("Programm"));
    QCOMPARE(missing->Entry()->Art(), 3);
    QCOMPARE(missing->Entry()->Name(), QString("Programm"));
    QVERIFY(missing->Entry()->Path().isEmpty());
    QVERIFY(!missing->Entry()->PathSave());
    QVERIFY(f.UserPar.FDocumentPfad.isEmpty());

    // Found on the PATH when bound: the folder is filled and will be saved.
    TTreeNode* found = f.Tree.AddEntry(root, "werkzeug", "", true, 3);
    // A resolved program gets its folder with a trailing slash as Path, and PathSave is set so
    // that the folder is stored.
    QCOMPARE(found->Entry()->Path(), env.Path() + "/bin/");
    QVERIFY(found->Entry()->PathSave());
    QCOMPARE(f.Tree.FindInPath("werkzeug"), env.Path() + "/bin/werkzeug");
    // An empty name resolves to nothing rather than to a PATH folder.
    QVERIFY(f.Tree.FindInPath("").isEmpty());

    // A bare name is never taken from the current folder; a name with a folder part is.
    env.WriteFile("hier/fremd", "#!/bin/sh\n");
    // The old folder is restored before any check, because a failing QCOMPARE returns at once and
    // would leave the process in the wrong folder.
    const QString before = QDir::currentPath();
    QDir::setCurrent(env.Path() + "/hier");
    const QString bare = f.Tree.FindInPath("fremd");
    const QString relative = f.Tree.FindInPath("./fremd");
    QDir::setCurrent(before);
    QVERIFY(bare.isEmpty());
    QCOMPARE(relative, QString("./fremd"));
}

// Empty and blank-only labels are numbered like duplicates of one another. "" gets " (1)" and "  "
// then gets " (2)". A non-empty second argument replaces the label derived from the source.
void TestStdTree::emptyLabelGetsANumber() {
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    QCOMPARE(f.Tree.AddEntry(root, "", "", true, 200)->Text(), QString(" (1)"));
    QCOMPARE(f.Tree.AddEntry(root, "  ", "", true, 200)->Text(), QString(" (2)"));
    QCOMPARE(f.Tree.AddEntry(root, "x", "Gegeben", true, 200)->Text(), QString("Gegeben"));
}

// CheckEntry accepts a label unless it is empty or another sibling already has it. The node itself
// never clashes, and the third argument names a sibling to ignore.
void TestStdTree::checkEntry() {
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    TTreeNode* a = f.Tree.AddEntry(root, "A", "", true, 200);
    TTreeNode* b = f.Tree.AddEntry(root, "B", "", true, 200);
    QVERIFY(!f.Tree.CheckEntry("", a, nullptr));
    QVERIFY(f.Tree.CheckEntry("A", a, nullptr));
    QVERIFY(!f.Tree.CheckEntry("A", b, nullptr));
    QVERIFY(f.Tree.CheckEntry("A", b, a));
    QVERIFY(f.Tree.CheckEntry("L", f.AddList("L"), nullptr)); // list roots are not checked
}

// file is relative to the temporary folder. startPar and icon come from the shortcut's link info
// and are only compared for program rows and icons.
void TestStdTree::addFileEntry_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("startPar");
    QTest::addColumn<QString>("icon");
    QTest::newRow("plain file") << "docs/a.txt"
                                << "a.txt" << 0 << ""
                                << "";
    QTest::newRow("not a file is a folder") << "docs"
                                            << "docs" << 201 << ""
                                            << "";
    // A shortcut's label drops its ".lnk" or ".desktop" ending even though FBezNoExt is false. Its
    // target decides the kind, for example art 3 for the registered program.
    QTest::newRow("shortcut to a program") << "Editor.lnk"
                                           << "Editor" << 3 << "-n --x"
                                           << "/icons/e.png";
    QTest::newRow("shortcut to a folder") << "Ordner.desktop"
                                          << "Ordner" << 201 << ""
                                          << "";
    // A target that is not present on this system still yields art 201 and the shortcut's bare
    // name.
    QTest::newRow("shortcut to a missing target") << "Weg.lnk"
                                                  << "Weg" << 201 << ""
                                                  << "";
    // "verweis.txt" is registered as a shortcut to a text file, yet it keeps its full name and art
    // 0 like the plain file.
    QTest::newRow("symbolic link") << "verweis.txt"
                                   << "verweis.txt" << 0 << ""
                                   << "";
}

void TestStdTree::addFileEntry() {
    QFETCH(QString, file);
    QFETCH(QString, label);
    QFETCH(int, art);
    QFETCH(QString, startPar);
    QFETCH(QString, icon);
    TTestEnv env;
    // Every platform key is an absolute path under the temporary folder, matching what
    // AddFileEntry receives at 272.
    const QString base = env.Path() + u'/';
    env.WriteFile("docs/a.txt", "x");
    env.WriteFile("bin/editor", "\x7f"
                                "ELF");
    TTreeFixture f;
    f.UserPar.FBezNoExt = false;
    f.Platform.Programs.insert(base + "bin/editor");
    TLinkInfo editor;
    editor.FullPathAndNameOfFileToExecute = base + "bin/editor";
    editor.ParamStringsOfFileToExecute = "-n --x";
    editor.FullPathAndNameOfWorkingDirectroy = "/w";
    editor.FullPathAndNameOfFileContiningIcon = "/icons/e.png";
    f.Platform.Shortcuts.insert(base + "Editor.lnk", editor);
    TLinkInfo folder;
    folder.FullPathAndNameOfFileToExecute = base + "docs";
    f.Platform.Shortcuts.insert(base + "Ordner.desktop", folder);
    TLinkInfo gone;
    gone.FullPathAndNameOfFileToExecute = "C:\\Programme\\weg.exe";
    f.Platform.Shortcuts.insert(base + "Weg.lnk", gone);
    TLinkInfo link;
    link.FullPathAndNameOfFileToExecute = base + "docs/a.txt";
    f.Platform.Shortcuts.insert(base + "verweis.txt", link);

    TTreeNode* n = f.Tree.AddFileEntry(f.AddList("L"), base + file);
    const TStdEntry* e = n->Entry();
    QCOMPARE(n->Text(), label);
    QCOMPARE(e->Art(), art);
    QCOMPARE(e->IconName(), icon);
    // For a program the link target splits into Path "…/bin/" and Name "editor", while start
    // parameters and working folder are taken from the link info.
    if (art == 3) {
        QCOMPARE(e->Exe()->FStartPar, startPar);
        QCOMPARE(e->Exe()->FStartPfad, QString("/w"));
        QCOMPARE(e->Path(), base + "bin/");
        QCOMPARE(e->Name(), QString("editor"));
    }
}

// The tree is built here with its own icon service, so only extension "PDF" maps to an image (9);
// everything else gets -1.
void TestStdTree::bindEntryImagesAndPathSearch() {
    struct TIcons : IIconService {
        int GetFileIconIndexByExtention(const QString& ext) const override { return ext == "PDF" ? 9 : -1; }
    } icons;
    TTreeFixture f;
    TStdTree tree(f.SystemPar, f.UserPar, f.Platform, icons);
    TTreeNode* root = tree.Tree().AddChild(nullptr, "L");
    // Binds the top node as a list root so that the child bindings below have a list to belong to.
    tree.BindEntry(root, "L", 255, "", "", "Std-L.Liste", "/x/");
    const auto bind = [&](int art, const QString& name, const QString& pfad) {
        TTreeNode* n = tree.Tree().AddChild(root, name);
        tree.BindEntry(n, name, art, "", "", name, pfad);
        return n;
    };
    // The lookup receives the extension in upper case without the dot: "a.pdf" asks for "PDF" and
    // gets 9. The unknown "xyz" returns -1 and falls back to SimpleDocument.
    QCOMPARE(bind(0, "a.pdf", "/x/")->ImageIndex(), 9);
    QCOMPARE(bind(0, "a.xyz", "/x/")->ImageIndex(), IIconService::SimpleDocument);
    TTreeNode* dir = bind(201, "", "/x");
    QCOMPARE(dir->ImageIndex(), IIconService::Folder);
    // A directory node shows an expand button before it has any children, so it can be opened and
    // filled later.
    QVERIFY(dir->ForceButtons());
    TTreeNode* group = bind(200, "G", "");
    // A group keeps an empty Name even though BindEntry was given "G".
    QVERIFY(group->Entry()->Name().isEmpty());
    // Only a linked program's path is "extension|folder"; elsewhere "|" belongs to the path.
    QCOMPARE(bind(2, "p", "pdf|/x/|y/")->Entry()->Path(), QString("/x/|y/"));
    QCOMPARE(bind(0, "b", "a|b|c")->Entry()->Path(), QString("a|b|c"));
    // Links keep their prompt text out of the PATH search.
    qputenv("PATH", "/usr/bin:/bin");
    QVERIFY(bind(150, "ls", "")->Entry()->Path().isEmpty());
    // chopped(2) removes "ls" from the found path, so the program's Path is its PATH folder with a
    // trailing slash.
    QCOMPARE(bind(3, "ls", "")->Entry()->Path(), f.Tree.FindInPath("ls").chopped(2));
}

// A korPath joins labels from the list root down with "|". Collapsing first shows that selecting
// re-expands every ancestor.
void TestStdTree::selectByKorPath() {
    TTreeFixture f;
    f.UserPar.FBezNoExt = false;
    TTreeNode* root = f.AddList("Projekte");
    f.AddList("Andere");
    TTreeNode* g = f.Tree.AddEntry(root, "Kunden", "", true, 200);
    TTreeNode* doc = f.Tree.AddEntry(g, "/d/Angebot.docx", "", true, 0);
    f.Nodes().Collapse(root, true);

    f.Tree.SetLastSelect("Projekte|Kunden|Angebot.docx");
    QCOMPARE(f.Nodes().Selected(), doc);
    QVERIFY(root->Expanded());
    QVERIFY(g->Expanded());
    QCOMPARE(f.Tree.GetLastSelect(), QString("Projekte|Kunden|Angebot.docx"));

    // When the tail of the path is missing, the deepest existing node on it is selected, here g.
    f.Tree.SelectByKorPath("Projekte|Kunden|weg");
    QCOMPARE(f.Nodes().Selected(), g);
    f.Tree.SelectByKorPath("Andere");
    QCOMPARE(f.Nodes().Selected()->Text(), QString("Andere"));
    // When the list root itself is unknown, or the path is empty at 335, the current selection is
    // left as it is.
    f.Tree.SelectByKorPath("Fremd|x");
    QCOMPARE(f.Nodes().Selected()->Text(), QString("Andere"));
    f.Tree.SetLastSelect("");
    QCOMPARE(f.Nodes().Selected()->Text(), QString("Andere"));
    f.Nodes().SetSelected(nullptr);
    QVERIFY(f.Tree.GetLastSelect().isEmpty());
}

// OnFillDirectory runs for each directory node that the path walk enters, including the last one.
// The hook must add children itself for the walk to continue.
void TestStdTree::selectIntoDirectoryFillsIt() {
    TTestEnv env;
    env.WriteFile("ordner/sub/x.txt", "x");
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    TTreeNode* dir = f.Tree.AddEntry(root, env.Path() + "/ordner", "Ordner", true, 201);
    QStringList filled;
    f.Tree.OnFillDirectory = [&](TTreeNode* n) {
        filled << n->Text();
        // Only dir gets a child, so the walk ends at "sub", which is still reported as filled.
        if (n != dir)
            return;
        TTreeNode* sub = f.Nodes().AddChild(n, "sub");
        f.Tree.BindEntry(sub, "sub", 202, "", "", "", env.Path() + "/ordner/sub");
        f.Nodes().Expand(n);
    };
    f.Tree.SelectByKorPath("L|Ordner|sub");
    QCOMPARE(filled, QStringList({"Ordner", "sub"})); // the folder inside is a directory node too
    QCOMPARE(f.Nodes().Selected(), dir->Child(0));

    // A directory entry whose folder is gone is selected but not filled.
    TTreeNode* gone = f.Tree.AddEntry(root, env.Path() + "/weg", "Weg", true, 201);
    f.Tree.SelectByKorPath("L|Weg|x");
    QCOMPARE(filled.size(), 2);
    QCOMPARE(f.Nodes().Selected(), gone);
}

// The hook sees every node of the deleted subtree while its entry is still bound. Hook order is
// not fixed, so the result is sorted first.
void TestStdTree::deletionHookRunsForEverySubtreeNode() {
    TTreeFixture f;
    f.UserPar.FBezNoExt = false;
    TTreeNode* root = f.AddList("L");
    TTreeNode* g = f.Tree.AddEntry(root, "G", "", true, 200);
    TTreeNode* h = f.Tree.AddEntry(g, "H", "", true, 200);
    f.Tree.AddEntry(h, "/d/x.txt", "", true, 0);
    TTreeNode* keep = f.Tree.AddEntry(root, "K", "", true, 200);
    QStringList deleted;
    f.Nodes().AddDeletionHook([&](TTreeNode& n) {
        QVERIFY(n.Entry());
        deleted << n.Entry()->korPath();
    });
    // The selection is inside the deleted subtree, so deleting g must clear it.
    f.Nodes().SetSelected(h);
    const int before = f.Nodes().Count();
    f.Nodes().Delete(g);
    deleted.sort();
    QCOMPARE(deleted, QStringList({"L|G", "L|G|H", "L|G|H|x.txt"}));
    // before counts L, G, H, x.txt and K, which is 5; removing G's subtree leaves 2.
    QCOMPARE(f.Nodes().Count(), before - 3);
    QCOMPARE(f.Nodes().Selected(), nullptr);
    QCOMPARE(keep->Index(), 0);
    deleted.clear();
    f.Nodes().Clear();
    // Clear runs the hook for every node, and the expected list has the child "L|K" before its
    // list root "L".
    QCOMPARE(deleted, QStringList({"L|K", "L"}));
    QCOMPARE(f.Nodes().Count(), 0);
}

// The observer is added first, so even the creation of the top-level node is logged.
void TestStdTree::notifications() {
    TTreeFixture f;
    TRecorder rec;
    f.Nodes().AddObserver(&rec);
    TTreeNode* root = f.Nodes().AddChild(nullptr, "L");
    TTreeNode* a = f.Nodes().AddChild(root, "a");
    // Inserting "b" at index 0 reports "L 0 0" again and moves a to index 1.
    f.Nodes().InsertChild(root, 0, "b");
    QCOMPARE(a->Index(), 1);
    a->SetText("c");
    // Setting the same text twice reports only one change.
    a->SetText("c");
    f.Nodes().SetSelected(a);
    // Deleting the selected node reports the removal at index 1, then a selection change to none.
    f.Nodes().Delete(a);
    QCOMPARE(rec.Log, QStringList({"+? - 0 0", "+ - 0 0", "+? L 0 0", "+ L 0 0", "+? L 0 0", "+ L 0 0",
                                   "changed c", "selected c", "-? L 1 1", "- L 1 1", "selected -"}));
    rec.Log.clear();
    // Sorting reorders without adding or removing nodes, so only the layout pair is reported.
    f.Tree.Sort();
    QCOMPARE(rec.Log, QStringList({"layout?", "layout"}));
    f.Nodes().RemoveObserver(&rec);
}

// Nested TTreeUpdate brackets end updating only when the outermost one closes. All structural
// changes inside are folded into a single reset pair.
void TestStdTree::updateBracketResetsOnce() {
    TTreeFixture f;
    TRecorder rec;
    TTreeNode* root = f.AddList("L");
    f.Nodes().Expand(root);
    // The observer is added after setup, so AddList and Expand leave nothing in the log.
    f.Nodes().AddObserver(&rec);
    {
        TTreeUpdate outer(f.Nodes());
        root->SetText("L2"); // before any structural change: reported as it happens
        {
            TTreeUpdate inner(f.Nodes());
            f.Tree.AddEntry(root, "G", "", true, 200);
            f.Tree.AddEntry(root, "H", "", true, 200);
        }
        QVERIFY(f.Nodes().IsUpdating());
        // A sort inside the bracket is absorbed into the same reset; it reports no layout pair of
        // its own.
        f.Tree.Sort();
    }
    QCOMPARE(rec.Log, QStringList({"changed L2", "reset?", "reset"}));
    QVERIFY(!f.Nodes().IsUpdating());
    f.Nodes().RemoveObserver(&rec);
}

// Sort(node) orders only that node's children, while Sort() also orders the top-level lists, so
// "A" moves ahead of "Z".
void TestStdTree::sortBelowANode() {
    TTreeFixture f;
    TTreeNode* z = f.AddList("Z");
    TTreeNode* a = f.AddList("A");
    TTreeNode* group = f.Nodes().AddChild(z, "G");
    f.Tree.BindEntry(group, "G", 200, "", "", "", "");
    for (const char* label : {"b", "a"})
        f.Tree.BindEntry(f.Nodes().AddChild(group, label), label, 240, "", "", "", "");
    // A filled folder sorts its own content; the rest of the tree keeps its order.
    f.Tree.Sort(group);
    QCOMPARE(group->Child(0)->Text(), QString("a"));
    QCOMPARE(f.Nodes().TopLevel(0), z);
    f.Tree.Sort();
    QCOMPARE(f.Nodes().TopLevel(0), a);
}

// werkzeug exists in cwd (executable), a (not executable) and b (executable); only b should be
// accepted.
void TestStdTree::programWithoutFolderIsLookedUpOnPath() {
    TTestEnv env;
    const auto make = [&](const QString& relative, bool executable) {
        const QString p = env.WriteFile(relative, "#!/bin/sh\n");
        QFile::setPermissions(p, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                            : QFile::ReadOwner | QFile::WriteOwner);
    };
    make("cwd/werkzeug", true);
    make("a/werkzeug", false);
    make("b/werkzeug", true);
    const QByteArray oldPath = qgetenv("PATH");
    const QString oldCwd = QDir::currentPath();
    // "." and a relative folder first, a file that is no program next: none of them counts.
    qputenv("PATH", QFile::encodeName(".:cwd::" + env.Path() + "/a:" + env.Path() + "/b"));
    QVERIFY(QDir::setCurrent(env.Path() + "/cwd"));
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    TTreeNode* n = f.Nodes().AddChild(root, "Werkzeug");
    const TStdEntry* e = f.Tree.BindEntry(n, "Werkzeug", artProgramm, "", "", "werkzeug", "");
    const QString bound = e->Path();
    TTreeNode* m = f.Nodes().AddChild(root, "Fehlt");
    const QString missing = f.Tree.BindEntry(m, "Fehlt", artProgramm, "", "", "fehlt", "")->Path();
    // PATH and the current folder are restored before the checks, so a failed comparison cannot
    // leak them into later slots.
    QDir::setCurrent(oldCwd);
    qputenv("PATH", oldPath);
    QCOMPARE(bound, env.Path() + "/b/");
    // An unresolved program gets a null Path, compared here against a default QString.
    QCOMPARE(missing, QString());
}

QTEST_GUILESS_MAIN(TestStdTree)
#include "tst_stdtree.moc"
