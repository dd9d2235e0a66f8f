/*
 * Checks how TDirectoryFill turns a real folder on disk into tree nodes, and how TDirectoryMasks
 * splits and matches mask strings. TDirFixture builds a folder inside the test environment and
 * registers one shortcut with the fake platform. The folder holds plain files, subfolders, hidden
 * items, FIFOs and symbolic links. It then adds a directory entry below a list root. Each test
 * drives FillDirectory, StdElTreeItemExpanding, Aktualisieren or ActivateDirectory on that entry
 * and compares the children as "label:kind" strings. Messages land in TFakeUi, so a Count of 0
 * proves that nothing was reported.
 */
#include "FakePlatform.h"
#include "FakeUi.h"
#include "TestEnv.h"

#include "entries/StdEntry.h"
#include "tree/DirectoryFill.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// A folder with documents, subfolders, hidden and system items and shortcuts, below a list
// with one directory entry "Ordner" pointing at it.
struct TDirFixture {
    TTestEnv Env;
    TTreeFixture F;
    TFakeUi Ui;
    // Declared after F and Ui because members are initialised in declaration order and Fill binds
    // to F.Tree and Ui in its initialiser.
    TDirectoryFill Fill{F.Tree, Ui};
    TTreeNode* Root = nullptr;
    QString Dir;    // the folder shown, without trailing "/"
    QString Target; // a folder outside it that shortcuts point at

    TDirFixture() {
        // Set before any entry exists; every expected label below keeps its extension, for example
        // "d.pdf" rather than "d".
        F.UserPar.FBezNoExt = false;
        Dir = Env.MakeDir("ordner");
        Target = Env.MakeDir("ziel/Projekte");
        Env.WriteFile("ziel/Projekte/plan.txt", "p");
        // The names cover upper case ("B.TXT"), no extension ("README"), a hidden file, a hidden
        // folder and two levels of nesting. "kaputt.lnk" gets no entry in the platform's shortcut
        // map, so it stays an ordinary file.
        for (const char* name : {"a.txt", "B.TXT", "c.doc", "d.pdf", "README", ".hidden.txt", "kaputt.lnk",
                                 "sub/inner.txt", "sub/deep/x.txt", "sub/deep/y.pdf", ".versteckt/v.txt"})
            Env.WriteFile(QStringLiteral("ordner/") + name, "x");
        // Only this file is resolved as a shortcut, through the Shortcuts map filled at the end of
        // the constructor, and it points at Target.
        Env.WriteFile("ordner/Projekte.desktop", "[Desktop Entry]\nType=Link\n");
        // The two FIFOs are the system items: "pipe" appears only when system items are included,
        // and ".fifo" is hidden as well as system.
        mkfifo(QFile::encodeName(Dir + "/pipe").constData(), 0600);
        mkfifo(QFile::encodeName(Dir + "/.fifo").constData(), 0600);
        // Three symbolic links: one to a folder, which lists as a folder, one to a file, and one
        // to a path that does not exist, which still lists as a file.
        QFile::link(Target, Dir + "/link-dir");
        QFile::link(Dir + "/a.txt", Dir + "/link-file.txt");
        QFile::link(Dir + "/nirgends", Dir + "/dangling.txt");
        TLinkInfo link;
        link.FullPathAndNameOfFileToExecute = Target;
        F.Platform.Shortcuts.insert(Dir + "/Projekte.desktop", link);
        // Root is the list node below which AddDir places the directory entry.
        Root = F.AddList("L");
    }

    // Defaults give no masks, folders included, and hidden and system items excluded. Each call
    // adds a new entry labelled "Ordner" below Root.
    TTreeNode* AddDir(const QString& masks = {}, bool invert = false, bool dirs = true, bool hidden = false,
                      bool system = false) {
        TTreeNode* n = F.Tree.AddEntry(Root, Dir, "Ordner", false, artVerzeichnis);
        TStdEntry* e = n->Entry();
        // Passes the entry's own values back unchanged except the mask string, so only the masks
        // differ from what AddEntry set.
        e->InitValues(e->KurzInfo(), e->Name(), e->Path(), masks, e->IconName());
        TDataSpezDir options;
        options.FAuswahlDrehen = invert;
        options.FIncludeDir = dirs;
        options.FIncludeHidden = hidden;
        options.FIncludeSystem = system;
        e->InitDir(options);
        return n;
    }

    // Returns the first child with that exact label, or nullptr, which tests check with QVERIFY
    // where absence matters.
    static TTreeNode* Child(TTreeNode* n, const QString& text) {
        for (int i = 0; i < n->ChildCount(); ++i)
            if (n->Child(i)->Text() == text)
                return n->Child(i);
        return nullptr;
    }
};

// "text:kind" of every child, in tree order.
QStringList Children(const TTreeNode* n) {
    QStringList out;
    for (int i = 0; i < n->ChildCount(); ++i)
        out << n->Child(i)->Text() + u':' + QString::number(n->Child(i)->Entry()->Art());
    return out;
}

QStringList Sorted(QStringList l) {
    l.sort();
    return l;
}

// 202 is the kind given to folders and 203 the kind given to files, as folderShortcuts checks with
// artOrdnerImVerzeichnis and artDateiImVerzeichnis. Neither list holds hidden items, FIFOs or the
// shortcut, and rows add those where they are expected.
const QStringList Folders{"link-dir:202", "sub:202"};
const QStringList PlainFiles{"a.txt:203",  "B.TXT:203",      "c.doc:203",         "d.pdf:203",
                             "README:203", "kaputt.lnk:203", "link-file.txt:203", "dangling.txt:203"};

} // namespace

class TestDirectoryFill : public QObject {
    Q_OBJECT
private slots:
    void selection_data();
    void selection();
    void split_data();
    void split();
    void entriesAndOrder();
    void folderShortcuts();
    void subfoldersUseTheDirectoryEntrysMasks();
    void refreshRebuildsContent();
    void refreshKeepsTheSelection_data();
    void refreshKeepsTheSelection();
    void refreshOfGroupsAndQueuedNodes();
    void expandingKeepsContentAndShowsHiddenChildren();
    void activation();
    void invalidMask();
    void missingFolder();
};

void TestDirectoryFill::selection_data() {
    QTest::addColumn<QString>("masks");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<bool>("dirs");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("system");
    QTest::addColumn<QStringList>("expected");

    // An empty mask lets every visible, non-system item through. The shortcut is listed with the
    // folder kind 202.
    QTest::newRow("everything") << "" << false << true << false << false
                                << Folders + PlainFiles + QStringList{"Projekte.desktop:202"};
    // Masks ignore letter case: "*.TXT" takes "a.txt". "dangling.txt" passes because only the name
    // is matched, not the link target. The shortcut drops out here because its name matches
    // neither mask.
    QTest::newRow("masks, folders ignore them")
        << "*.TXT|*.DOC" << false << true << false << false
        << Folders +
               QStringList{"a.txt:203", "B.TXT:203", "c.doc:203", "link-file.txt:203", "dangling.txt:203"};
    // Inverting swaps only the files and the shortcut. Real folders stay whatever the masks say,
    // and the shortcut now passes because its name misses both masks.
    QTest::newRow("inverted") << "*.TXT|*.DOC" << true << true << false << false
                              << Folders + QStringList{"d.pdf:203", "README:203", "kaputt.lnk:203",
                                                       "Projekte.desktop:202"};
    // With folders off, "sub" and "link-dir" disappear, but the shortcut still appears with the
    // folder kind.
    QTest::newRow("no folders whatever the masks")
        << "*" << false << false << false << false << PlainFiles + QStringList{"Projekte.desktop:202"};
    QTest::newRow("blanks separate masks")
        << "*.PDF *.DOC" << false << false << false << false << QStringList{"d.pdf:203", "c.doc:203"};
    QTest::newRow("question mark") << "?.PDF" << false << false << false << false << QStringList{"d.pdf:203"};
    QTest::newRow("set, case ignored")
        << "[AB]*" << false << false << false << false << QStringList{"a.txt:203", "B.TXT:203"};
    // The set is compared without case, so "B.TXT" falls inside a-c and is excluded. Only names
    // starting with "l" and "d" that end in ".TXT" remain.
    QTest::newRow("negated range") << "[!a-c]*.TXT" << false << false << false << false
                                   << QStringList{"link-file.txt:203", "dangling.txt:203"};
    // The quotes are stripped before matching, so the mask is READ*.
    QTest::newRow("quoted mask") << "\"READ*\"" << false << false << false << false
                                 << QStringList{"README:203"};
    // With hidden on, ".hidden.txt" passes the mask and ".versteckt" comes in as a folder. In the
    // two rows below, the FIFOs appear although neither matches "*.TXT". With the mask "NOTHING",
    // only the two hidden items are left.
    QTest::newRow("hidden items") << "*.TXT" << false << true << true << false
                                  << Folders + QStringList{"a.txt:203",         "B.TXT:203",
                                                           "link-file.txt:203", "dangling.txt:203",
                                                           ".hidden.txt:203",   ".versteckt:202"};
    // A hidden system item is shown exactly when system items are.
    QTest::newRow("system items") << "*.TXT" << false << false << false << true
                                  << QStringList{"a.txt:203",        "B.TXT:203", "link-file.txt:203",
                                                 "dangling.txt:203", "pipe:203",  ".fifo:203"};
    // Each flag overrides what came before: a hidden folder follows the hidden flag.
    QTest::newRow("hidden but not system")
        << "NOTHING" << false << false << true << false << QStringList{".hidden.txt:203", ".versteckt:202"};
}

void TestDirectoryFill::selection() {
    QFETCH(QString, masks);
    QFETCH(bool, invert);
    QFETCH(bool, dirs);
    QFETCH(bool, hidden);
    QFETCH(bool, system);
    QFETCH(QStringList, expected);
    TDirFixture d;
    TTreeNode* n = d.AddDir(masks, invert, dirs, hidden, system);
    // FillDirectory returns true on success. Order is not checked here; entriesAndOrder covers it.
    QVERIFY(d.Fill.FillDirectory(n));
    QCOMPARE(Sorted(Children(n)), Sorted(expected));
    // No row may raise a message, not even for the dangling link or the FIFOs.
    QCOMPARE(d.Ui.Count(), 0);
}

void TestDirectoryFill::split_data() {
    QTest::addColumn<QString>("spez");
    QTest::addColumn<QStringList>("masks");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("bars") << "*.DOC|*.TXT" << QStringList{"*.DOC", "*.TXT"};
    QTest::newRow("blanks") << "*.DOC *.TXT" << QStringList{"*.DOC", "*.TXT"};
    QTest::newRow("quoted") << "\"MEIN ORDNER*\"|*.PDF" << QStringList{"MEIN ORDNER*", "*.PDF"};
    // Inside quotes a doubled quote yields one quote character, and the bar loses its role as a
    // separator.
    QTest::newRow("quote inside") << "\"A\"\"B|C\"" << QStringList{"A\"B|C"};
    // Leading, doubled and trailing bars produce empty items, which are dropped rather than kept
    // as empty masks.
    QTest::newRow("empty items dropped") << "||*.PDF|" << QStringList{"*.PDF"};
}

void TestDirectoryFill::split() {
    QFETCH(QString, spez);
    QFETCH(QStringList, masks);
    QCOMPARE(TDirectoryMasks::Split(spez), masks);
}

void TestDirectoryFill::entriesAndOrder() {
    TDirFixture d;
    TTreeNode* n = d.AddDir("*.PDF|*.TXT");
    // Checked before filling so the later check shows that filling alone never marked the list
    // modified.
    QVERIFY(!d.Root->Entry()->Liste()->FModifiziert);
    QVERIFY(d.Fill.FillDirectory(n));
    // The stored path gains its "/" without marking the list modified.
    QCOMPARE(n->Entry()->Path(), d.Dir + "/");
    QVERIFY(!d.Root->Entry()->Liste()->FModifiziert);
    QVERIFY(n->Expanded());

    // Folders come first, then files. Within each group the order ignores case: "B.TXT" sits
    // between "a.txt" and "d.pdf", and "dangling.txt" sits before "link-file.txt".
    QCOMPARE(Children(n), QStringList({"link-dir:202", "sub:202", "a.txt:203", "B.TXT:203", "d.pdf:203",
                                       "dangling.txt:203", "link-file.txt:203"}));
    // A file entry keeps the file name as both label and Name. It gets the folder with a trailing
    // "/" as Path, and RealPathAndName joins the two.
    const TStdEntry* file = TDirFixture::Child(n, "d.pdf")->Entry();
    QCOMPARE(file->KurzInfo(), QString("d.pdf"));
    QCOMPARE(file->Name(), QString("d.pdf"));
    QCOMPARE(file->Path(), d.Dir + "/");
    QCOMPARE(file->RealPathAndName(), d.Dir + "/d.pdf");
    // A folder entry holds its full path without a trailing "/" and has an empty Name.
    const TStdEntry* sub = TDirFixture::Child(n, "sub")->Entry();
    QCOMPARE(sub->KurzInfo(), QString("sub"));
    QCOMPARE(sub->Path(), d.Dir + "/sub");
    QVERIFY(sub->Name().isEmpty());
    // ForceButtons gives the unfilled folder an expander before it has any children.
    QVERIFY(TDirFixture::Child(n, "sub")->ForceButtons());
    QVERIFY(!TDirFixture::Child(n, "sub")->Expanded()); // only the filled node expands
}

void TestDirectoryFill::folderShortcuts() {
    TDirFixture d;
    TTreeNode* n = d.AddDir();
    QVERIFY(d.Fill.FillDirectory(n));

    // The node shows the shortcut's file name, the entry names the target folder.
    TTreeNode* link = TDirFixture::Child(n, "Projekte.desktop");
    QVERIFY(link);
    // The entry drops the ".desktop" extension from its KurzInfo and takes the shortcut target,
    // without a trailing "/", as its Path.
    QCOMPARE(link->Entry()->Art(), int(artOrdnerImVerzeichnis));
    QCOMPARE(link->Entry()->KurzInfo(), QString("Projekte"));
    QCOMPARE(link->Entry()->Path(), d.Target);
    // Expanding the shortcut reads the target folder. The child's path gains the "/" that the
    // shortcut's Path lacks.
    QVERIFY(d.Fill.StdElTreeItemExpanding(link));
    QCOMPARE(Children(link), QStringList{"plan.txt:203"});
    QCOMPARE(link->Child(0)->Entry()->Path(), d.Target + "/");

    // A symbolic link to a folder is a folder under its own name.
    TTreeNode* sym = TDirFixture::Child(n, "link-dir");
    // The symbolic link keeps its own path instead of the resolved target, yet expanding it lists
    // the target's content.
    QCOMPARE(sym->Entry()->KurzInfo(), QString("link-dir"));
    QCOMPARE(sym->Entry()->Path(), d.Dir + "/link-dir");
    d.Fill.StdElTreeItemExpanding(sym);
    QCOMPARE(Children(sym), QStringList{"plan.txt:203"});

    // An unreadable shortcut stays a file.
    QCOMPARE(TDirFixture::Child(n, "kaputt.lnk")->Entry()->Art(), int(artDateiImVerzeichnis));
}

void TestDirectoryFill::subfoldersUseTheDirectoryEntrysMasks() {
    TDirFixture d;
    TTreeNode* n = d.AddDir("*.TXT");
    // The subfolder is filled with the top entry's "*.TXT" mask, so "deep" shows "x.txt" but not
    // "y.pdf".
    d.Fill.FillDirectory(n);
    TTreeNode* sub = TDirFixture::Child(n, "sub");
    d.Fill.StdElTreeItemExpanding(sub);
    QCOMPARE(Children(sub), QStringList({"deep:202", "inner.txt:203"}));
    TTreeNode* deep = TDirFixture::Child(sub, "deep");
    d.Fill.StdElTreeItemExpanding(deep);
    QCOMPARE(Children(deep), QStringList{"x.txt:203"});

    // Changed masks reach the nested folder on its next fill.
    n->Entry()->SetSpezString("*.PDF");
    // Refreshing the file node "x.txt" re-reads its folder "deep", which now applies "*.PDF".
    d.Fill.Aktualisieren(deep->Child(0));
    QCOMPARE(Children(deep), QStringList{"y.pdf:203"});
}

void TestDirectoryFill::refreshRebuildsContent() {
    TDirFixture d;
    TTreeNode* n = d.AddDir("*.PDF");
    d.Fill.FillDirectory(n);
    QCOMPARE(Sorted(Children(n)), Sorted(Folders + QStringList{"d.pdf:203"}));

    // One file is added and one removed on disk; the tree knows of neither until the refresh.
    d.Env.WriteFile("ordner/neu.pdf", "n");
    QFile::remove(d.Dir + "/d.pdf");
    // Refreshing a file node re-reads its directory.
    d.Fill.Aktualisieren(TDirFixture::Child(n, "d.pdf"));
    QCOMPARE(Sorted(Children(n)), Sorted(Folders + QStringList{"neu.pdf:203"}));
    QCOMPARE(d.Ui.Count(), 0);

    // A folder that became empty loses all its children.
    d.Fill.StdElTreeItemExpanding(TDirFixture::Child(n, "sub"));
    TTreeNode* deep = TDirFixture::Child(TDirFixture::Child(n, "sub"), "deep");
    d.Fill.StdElTreeItemExpanding(deep);
    QCOMPARE(Children(deep), QStringList{"y.pdf:203"});
    QFile::remove(d.Dir + "/sub/deep/y.pdf");
    d.Fill.Aktualisieren(deep);
    // HasChildren is false, so no placeholder or stale child is left behind.
    QVERIFY(!deep->HasChildren());
}

void TestDirectoryFill::refreshKeepsTheSelection_data() {
    QTest::addColumn<QString>("selected"); // below the directory entry
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("expected"); // empty: the directory entry
    // A file node is refreshed through its folder, as after "Datei nicht gefunden".
    QTest::newRow("a file that is still there") << "a.txt" << false << "a.txt";
    QTest::newRow("a file that is gone") << "a.txt" << true << "";
    // The selected node sits two levels down, so the test refreshes the directory entry itself.
    // The selection then ends on "sub", the nearest node that is still below it.
    QTest::newRow("inside a subfolder, the directory refreshed") << "sub/inner.txt" << false << "sub";
}

void TestDirectoryFill::refreshKeepsTheSelection() {
    QFETCH(QString, selected);
    QFETCH(bool, removed);
    QFETCH(QString, expected);
    TDirFixture d;
    TTreeNode* n = d.AddDir();
    d.Fill.FillDirectory(n);
    TTreeNode* node = n;
    // Each part is looked up after expanding its parent, because a subfolder has no children until
    // it is expanded. Expanding the already filled directory entry does not change its children.
    for (const QString& part : selected.split(u'/')) {
        d.Fill.StdElTreeItemExpanding(node);
        node = TDirFixture::Child(node, part);
        QVERIFY(node);
    }
    d.F.Tree.Tree().SetSelected(node);
    if (removed)
        QVERIFY(QFile::remove(d.Dir + u'/' + selected));

    // A node directly below the directory entry is refreshed itself; a deeper one is refreshed
    // through the directory entry.
    d.Fill.Aktualisieren(node->Parent() == n ? node : n);
    TTreeNode* now = d.F.Tree.Tree().Selected();
    QVERIFY(now);
    QCOMPARE(now->Text(), expected.isEmpty() ? n->Text() : expected);
    // For the empty expectation, the selection must be the directory entry itself; otherwise it
    // must be one of its direct children.
    QCOMPARE(expected.isEmpty() ? now : now->Parent(), n);
}

void TestDirectoryFill::refreshOfGroupsAndQueuedNodes() {
    TDirFixture d;
    // Three nested groups: "G" holds "H", which holds "Tief".
    TTreeNode* g = d.F.Tree.AddEntry(d.Root, "G", "", false, artGruppe);
    d.F.Tree.AddEntry(g, "H", "", false, artGruppe);
    d.F.Tree.AddEntry(g->Child(0), "Tief", "", false, artGruppe);
    // Cleared so that only the icon calls made by the refresh below are counted.
    d.F.Icons.SetIconCalls.clear();
    d.Fill.Aktualisieren(g);
    // Only "H" gets its icon set: neither the refreshed group itself nor the grandchild "Tief".
    QCOMPARE(d.F.Icons.SetIconCalls, QStringList{"H"}); // direct children only

    TTreeNode* n = d.AddDir("*.PDF");
    d.Fill.FillDirectory(n);
    d.Env.WriteFile("ordner/neu.pdf", "n");
    // While the callback reports the node as queued, Aktualisieren leaves it unread, so the new
    // file stays absent until the callback is cleared.
    d.Fill.IsIconQueued = [n](const TTreeNode* q) { return q == n; };
    d.Fill.Aktualisieren(n);
    QVERIFY(!TDirFixture::Child(n, "neu.pdf"));
    d.Fill.IsIconQueued = nullptr;
    d.Fill.Aktualisieren(n);
    QVERIFY(TDirFixture::Child(n, "neu.pdf"));
}

void TestDirectoryFill::expandingKeepsContentAndShowsHiddenChildren() {
    TDirFixture d;
    TTreeNode* n = d.AddDir("*.PDF");
    // Expanding an unfilled directory entry fills it. The 3 children are "link-dir", "sub" and
    // "d.pdf".
    QVERIFY(d.Fill.StdElTreeItemExpanding(n));
    const QStringList before = Children(n);
    QCOMPARE(before.size(), 3);
    d.Env.WriteFile("ordner/neu.pdf", "n");
    for (int i = 0; i < n->ChildCount(); ++i)
        n->Child(i)->SetHidden(true);
    // After collapsing, the next expansion keeps the existing children. "neu.pdf" stays absent,
    // and the children that were all hidden are shown again.
    d.F.Nodes().Collapse(n, false);
    QVERIFY(d.Fill.StdElTreeItemExpanding(n));
    QCOMPARE(Children(n), before); // not re-read
    for (int i = 0; i < n->ChildCount(); ++i)
        QVERIFY(!n->Child(i)->Hidden());

    // With one child still visible the hidden ones stay hidden.
    n->Child(0)->SetHidden(true);
    // Only one child is hidden here, so this expansion leaves the hidden flags alone.
    d.Fill.StdElTreeItemExpanding(n);
    QVERIFY(n->Child(0)->Hidden());
}

void TestDirectoryFill::activation() {
    TDirFixture d;
    TTreeNode* n = d.AddDir("*.PDF");
    // The first activation fills and expands the entry. Later activations toggle between collapsed
    // and expanded.
    d.Fill.ActivateDirectory(n);
    QVERIFY(n->Expanded());
    QCOMPARE(n->ChildCount(), 3);
    d.Fill.ActivateDirectory(n);
    QVERIFY(!n->Expanded());
    d.Fill.ActivateDirectory(n);
    QVERIFY(n->Expanded());

    // A folder that vanished: message with the real path, then its directory is refreshed.
    QVERIFY(QDir(d.Dir + "/sub").removeRecursively());
    // The vanished subfolder produces one message naming its full path. The following refresh of
    // its parent removes its node.
    d.Fill.ActivateDirectory(TDirFixture::Child(n, "sub"));
    QCOMPARE(d.Ui.Count(), 1);
    QCOMPARE(d.Ui.Last().Instruction, QString("Verzeichnis nicht gefunden"));
    QCOMPARE(d.Ui.Last().Text,
             "Das Verzeichnis \r\n" + d.Dir +
                 "/sub\r\n konnte nicht gefunden werden.\r\nVerzeichnis wird aktualisiert!");
    QCOMPARE(d.Ui.Last().Title, QString("kor 3"));
    QVERIFY(!TDirFixture::Child(n, "sub"));
}

void TestDirectoryFill::invalidMask() {
    TDirFixture d;
    TTreeNode* n = d.AddDir("*.PDF");
    d.Fill.FillDirectory(n);
    const QStringList before = Children(n);
    // "[ABC" opens a set that is never closed, so the whole mask string is rejected, although
    // "*.TXT" alone would be valid.
    n->Entry()->SetSpezString("*.TXT|[ABC");
    // FillDirectory returns false and leaves the earlier children in place rather than clearing
    // them.
    QVERIFY(!d.Fill.FillDirectory(n));
    QCOMPARE(d.Ui.Count(), 1);
    QCOMPARE(d.Ui.Last().Kind, TFakeUi::TKind::MessageBox);
    QCOMPARE(d.Ui.Last().Type, TMsgDlgType::Error);
    QVERIFY(d.Ui.Last().Text.startsWith("Die Maske\r\n[ABC\r\nist ungültig"));
    QCOMPARE(Children(n), before);

    QString pattern;
    QVERIFY(!TDirectoryMasks::ToPattern("A[B", pattern));
    QVERIFY(TDirectoryMasks::ToPattern("[]", pattern)); // an empty set is valid and matches nothing
    QVERIFY(!TDirectoryMasks({"[]"}).Matches("x"));
    // A negated empty set matches any single character, so "[!]" matches "x".
    QVERIFY(TDirectoryMasks({"[!]"}).Matches("x"));
    QVERIFY(TDirectoryMasks({"A+B(1).TXT"}).Matches("a+b(1).txt")); // no expression syntax leaks in
    // "*.*" requires a dot in the name, so "README" does not match.
    QVERIFY(!TDirectoryMasks({"*.*"}).Matches("README"));
}

void TestDirectoryFill::missingFolder() {
    TDirFixture d;
    TTreeNode* n = d.AddDir("*.PDF");
    d.Fill.FillDirectory(n);
    const QStringList before = Children(n);
    // Renaming the folder on disk makes the stored path point at nothing while the tree still
    // shows its old content.
    QVERIFY(QDir().rename(d.Dir, d.Dir + "-weg"));

    d.Fill.Aktualisieren(n);
    QCOMPARE(d.Ui.Count(), 1);
    QCOMPARE(d.Ui.Last().Instruction, QString("Verzeichnis nicht gefunden"));
    // Unlike ActivateDirectory, this message has no line saying the directory will be refreshed.
    // The children stay as they were.
    QCOMPARE(d.Ui.Last().Text, "Das Verzeichnis \r\n" + d.Dir + "/\r\n konnte nicht gefunden werden.");
    QCOMPARE(Children(n), before);

    // The message names the stored path, which has gained its "/".
    TTreeNode* fresh =
        d.F.Tree.AddEntry(d.Root, d.Env.Path() + "/nirgends", "Nirgends", false, artVerzeichnis);
    d.Fill.StdElTreeItemExpanding(fresh);
    QCOMPARE(d.Ui.Count(), 2);
    QVERIFY(d.Ui.Last().Text.contains(d.Env.Path() + "/nirgends/\r\n"));
    QVERIFY(!fresh->HasChildren());
}

// Runs without a GUI application object, since TFakeUi records the dialogs instead of showing
// them.
QTEST_GUILESS_MAIN(TestDirectoryFill)
#include "tst_directoryfill.moc"
