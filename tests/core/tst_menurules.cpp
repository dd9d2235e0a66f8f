/*
 * Checks which entries of a tree node's context menu are visible, enabled, default or able to act.
 * The rules come from TContextMenuRules::Compute, which fills a TListPopUpMain from a
 * TContextMenuInput. The input names the selection, the target node, the option flags and
 * callbacks for write rights, pasting and clipboard contents. TMenuFixture builds a small list
 * tree with typed entries, and Visible renders one menu level as captions so that a whole level
 * can be compared in table order. Some tests call Compute again on the same menu object and expect
 * the new input alone to decide the result.
 */
#include "FakePlatform.h"

#include "commands/ContextMenuRules.h"
#include "entries/StdEntry.h"

#include <QtTest>

using namespace PopUp;

namespace {

// A writable list "L" with a group, a document and a directory view below it.
struct TMenuFixture {
    // The fixture tree the nodes hang in; Root is created from it during member initialisation, so
    // it must be declared first.
    TTreeFixture F;
    TTreeNode* Root = F.AddList("L");

    // Adds a child node and binds an entry of the given kind to it; the path defaults to
    // "/daten/", and callers pass an empty path for kinds such as groups and notes.
    TTreeNode* Add(TTreeNode* parent, const QString& label, int art, const QString& name = {},
                   const QString& path = QStringLiteral("/daten/")) {
        // The node is created first, and the entry is then bound to it under the same label.
        TTreeNode* n = F.Nodes().AddChild(parent, label);
        F.Tree.BindEntry(n, label, art, {}, {}, name, path);
        return n;
    }

    // The node a row names, with the tree around it.
    TTreeNode* Build(const QString& what) {
        // Each key builds only the nodes its case needs and returns the node under test; expanded
        // variants additionally expand that node so that rules depending on the open state can be
        // checked.
        if (what == "root")
            return Root;
        if (what == "root expanded") {
            Add(Root, "Doc", artDatei, "a.txt");
            F.Nodes().Expand(Root);
            return Root;
        }
        if (what == "group expanded" || what == "group collapsed") {
            TTreeNode* g = Add(Root, "G", artGruppe, {}, {});
            Add(g, "Doc", artDatei, "a.txt");
            if (what == "group expanded")
                F.Nodes().Expand(g);
            return g;
        }
        if (what == "group empty")
            return Add(Root, "G", artGruppe, {}, {});
        if (what == "note")
            return Add(Root, "Notiz", artNotiz, {}, {});
        if (what == "file in directory" || what == "directory expanded" || what == "directory") {
            TTreeNode* d = Add(Root, "Dir", artVerzeichnis, {}, "/daten/ordner/");
            TTreeNode* f = Add(d, "b.pdf", artDateiImVerzeichnis, "b.pdf", "/daten/ordner/");
            if (what == "directory expanded")
                F.Nodes().Expand(d);
            return what == "file in directory" ? f : d;
        }
        if (what == "exe")
            return Add(Root, "Setup", artDatei, "SETUP.Exe");
        if (what == "linked program")
            return Add(Root, "Writer", artVerknuepftesProgramm, "writer", "/usr/bin/");
        if (what == "file manager")
            return Add(Root, "FM", artDateimanager, {}, "/daten/");
        if (what == "internet link")
            return Add(Root, "Web", artInternetlink, "https://example.org/?q=###", {});
        if (what == "control panel")
            return Add(Root, "System", artSpezialVerzeichnis, "Systemsteuerung", "/usr/bin/");
        // Any other key, such as "document", yields a plain document entry directly under the
        // root.
        return Add(Root, "Doc", artDatei, "a.txt");
    }
};

// The captions of the visible items of one menu level, a disabled one in brackets.
QStringList Visible(const TListPopUpMain& m, int parent) {
    // Walks the static item table in its own order and keeps the items of the given parent level,
    // -1 being the top level. A visible separator becomes "-", and a disabled item is wrapped in
    // brackets, so "(Öffnen)" means shown but inactive.
    QStringList out;
    for (const TMenuItemDef& d : TListPopUpMain::Items())
        if (d.Parent == parent && m[d.Id].Visible)
            out << (d.Separator       ? QStringLiteral("-")
                    : m[d.Id].Enabled ? m[d.Id].Caption
                                      : u'(' + m[d.Id].Caption + u')');
    return out;
}

// Expected captions, spelled exactly as the menu table spells them, since comparisons are by text.
const QString Open = "Öffnen", OpenWith = "Öffnen mit", RunAs = "Ausführen als Adminstrator",
              Akt = "Aktualisieren", Close = "Zweig schließen", Exkl = "Nur diesen Zweig anzeigen",
              Other = "Alle anderen Zweige schließen", DM = "Dateimanger hier öffnen",
              DOS = "Powershell hier öffnen", Editor = "Datei im Editor öffnen",
              Add = "Neuen Eintrag hinzufügen", Rename = "Eintrag umbenennen", Del = "Eintrag löschen",
              CP = "Zwischenablage", Win = "Eigenschaften im Dateimanager", Props = "Eigenschaften",
              Fav = "Zu Favoriten hinzufügen";

// Marks a caption as expected to be shown but disabled, matching the bracket form produced by
// Visible.
QString Off(const QString& s) {
    return u'(' + s + u')';
}

} // namespace

class TstMenuRules : public QObject {
    Q_OBJECT
private slots:
    void topLevel_data();
    void topLevel();
    void clipboardSubmenu_data();
    void clipboardSubmenu();
    void nothingSelected();
    void multipleSelection();
    void newEntrySubmenu();
    void defaultItem_data();
    void defaultItem();
    void menuTable();
};

// Each row builds one node and gives separate answers for the write right with and without the add
// flag, plus the run-as and command-window options; the result column is the full list of
// top-level captions.
void TstMenuRules::topLevel_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("write"); // GibSchreibRecht, Add false
    QTest::addColumn<bool>("add");   // GibSchreibRecht, Add true
    QTest::addColumn<bool>("runAsOption");
    QTest::addColumn<bool>("cmdOption");
    QTest::addColumn<QStringList>("visible");

    // A writable document shows every top-level item except run-as, which needs its option and an
    // executable.
    QTest::newRow("document") << "document" << true << true << false << true
                              << QStringList{Open,   OpenWith, Akt,    Close, Exkl, Other, DM,    DOS,
                                             Editor, Add,      Rename, Del,   CP,   Win,   Props, Fav};
    // Without write rights, add, rename and delete disappear instead of being disabled.
    QTest::newRow("document, read-only list")
        << "document" << false << false << false << true
        << QStringList{Open, OpenWith, Akt, Close, Exkl, Other, DM, DOS, Editor, CP, Win, Props, Fav};
    // The command-window option off hides the Powershell item alone.
    QTest::newRow("document without DOS option")
        << "document" << true << true << false << false
        << QStringList{Open, OpenWith, Akt, Close, Exkl, Other, DM, Editor,
                       Add,  Rename,   Del, CP,    Win,  Props, Fav};
    // A collapsed root without children shows Open disabled and offers neither close nor the
    // file-related items.
    QTest::newRow("list root") << "root" << true << true << false << true
                               << QStringList{Off(Open), Akt, Exkl, Other, Add, CP, Props, Fav};
    // An expanded root replaces Open with "Schließen".
    QTest::newRow("list root expanded")
        << "root expanded" << true << true << false << true
        << QStringList{"Schließen", Akt, Close, Exkl, Other, Add, CP, Props, Fav};
    QTest::newRow("group expanded") << "group expanded" << true << true << false << true
                                    << QStringList{"Schließen", Akt, Close, Exkl,  Other, Add,
                                                   Rename,      Del, CP,    Props, Fav};
    QTest::newRow("group collapsed") << "group collapsed" << true << true << false << true
                                     << QStringList{Open,   Akt, Close, Exkl,  Other, Add,
                                                    Rename, Del, CP,    Props, Fav};
    // A group without children cannot be opened, so Open is shown disabled.
    QTest::newRow("group without children")
        << "group empty" << true << true << false << true
        << QStringList{Off(Open), Akt, Close, Exkl, Other, Add, Rename, Del, CP, Props, Fav};
    QTest::newRow("note") << "note" << true << true << false << true
                          << QStringList{Off(Open), Akt, Close, Exkl,  Other, Add,
                                         Rename,    Del, CP,    Props, Fav};
    // A file inside a directory view is read-only here and its favourites item is disabled.
    QTest::newRow("file in directory")
        << "file in directory" << false << false << false << true
        << QStringList{Open, OpenWith, Akt, Close, Exkl, Other, DM, DOS, Editor, CP, Win, Props, Off(Fav)};
    QTest::newRow("directory collapsed")
        << "directory" << true << true << false << true
        << QStringList{Open, Akt, Close, Exkl, Other, DM, DOS, Rename, Del, CP, Win, Props, Fav};
    QTest::newRow("directory expanded")
        << "directory expanded" << true << true << false << true
        << QStringList{"Schließen", Akt, Close, Exkl, Other, DM, DOS, Rename, Del, CP, Win, Props, Fav};
    // The name "SETUP.Exe" is still treated as executable whatever its case; with the option on,
    // run-as takes the place of "Öffnen mit", and with it off neither item is shown.
    QTest::newRow(".EXE in any case, option on")
        << "exe" << true << true << true << true
        << QStringList{Open,   RunAs, Akt,    Close, Exkl, Other, DM,    DOS,
                       Editor, Add,   Rename, Del,   CP,   Win,   Props, Fav};
    QTest::newRow(".EXE, option off")
        << "exe" << true << true << false << true
        << QStringList{Open, Akt, Close, Exkl, Other, DM, DOS, Editor, Add, Rename, Del, CP, Win, Props, Fav};
    QTest::newRow("document, run-as option on")
        << "document" << true << true << true << true
        << QStringList{Open,   OpenWith, Akt,    Close, Exkl, Other, DM,    DOS,
                       Editor, Add,      Rename, Del,   CP,   Win,   Props, Fav};
    // Run-as also applies to a file-manager entry, which has no editor or file-manager properties
    // item.
    QTest::newRow("file manager entry, run-as option on")
        << "file manager" << true << true << true << true
        << QStringList{Open, RunAs, Akt, Close, Exkl, Other, DM, DOS, Add, Rename, Del, CP, Props, Fav};
    QTest::newRow("linked program") << "linked program" << true << true << false << true
                                    << QStringList{Open, OpenWith, Akt, Close, Exkl, Other, DM, DOS,
                                                   Add,  Rename,   Del, CP,    Win,  Props, Fav};
    QTest::newRow("internet link") << "internet link" << true << true << false << true
                                   << QStringList{Open,   Akt, Close, Exkl,  Other, Add,
                                                  Rename, Del, CP,    Props, Fav};
    // Here the add right is false while plain write is true, so only the add item goes, and this
    // entry gets no file-manager, Powershell or editor items.
    QTest::newRow("control panel") << "control panel" << true << false << false << true
                                   << QStringList{Open, Akt, Close, Exkl, Other, Rename, Del, CP, Props, Fav};
}

// After checking the visible captions, two rules are checked for every table item: separators show
// only inside the new-entry submenu, and a hidden top-level item must be disabled and must not
// act.
void TstMenuRules::topLevel() {
    QFETCH(QString, node);
    QFETCH(bool, write);
    QFETCH(bool, add);
    QFETCH(bool, runAsOption);
    QFETCH(bool, cmdOption);
    QFETCH(QStringList, visible);

    TMenuFixture f;
    TTreeNode* n = f.Build(node);
    TContextMenuInput in;
    in.Selection = {n};
    in.Target = n;
    in.ShowRunAs = runAsOption;
    in.ShowCmd = cmdOption;
    // The second argument chooses which right is asked for: true for adding below the node, false
    // for changing it.
    in.WriteRight = [&](TTreeNode*, bool a) { return a ? add : write; };
    TListPopUpMain m;
    TContextMenuRules::Compute(in, m);

    QCOMPARE(Visible(m, -1), visible);
    for (const TMenuItemDef& d : TListPopUpMain::Items()) {
        // Only the new-entry submenu groups its items.
        if (d.Separator)
            QVERIFY2(m[d.Id].Visible == (d.Parent == PopUp::ListPopUpDummyAdd), d.Name);
        // Hidden items must not answer their shortcuts.
        if (d.Parent < 0 && !m[d.Id].Visible)
            QVERIFY2(!m[d.Id].Enabled && !m.Acts(d.Id), d.Name);
    }
}

// Rows give the write right, whether the target can take the paste buffer and whether the
// clipboard holds a path; the result is the clipboard submenu's captions.
void TstMenuRules::clipboardSubmenu_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("canPaste");
    QTest::addColumn<bool>("clipboardPath");
    QTest::addColumn<QStringList>("visible");

    const QString cut = "Eintrag ausschneiden", copy = "Eintrag kopieren", paste = "Eintrag einfügen",
                  cpPfad = "Dateipfad/Name kopieren", insert = "Dateipfad/Name einfügen",
                  cpName = "Dateiname kopieren";
    // When everything is allowed, all six clipboard items are enabled.
    QTest::newRow("document") << "document" << true << true << true
                              << QStringList{cut, copy, paste, cpPfad, insert, cpName};
    QTest::newRow("document, nothing to paste")
        << "document" << true << false << false
        << QStringList{cut, copy, Off(paste), cpPfad, Off(insert), cpName};
    // A read-only document may still be copied and have its path copied; cut, paste and path
    // insert are disabled.
    QTest::newRow("read-only document")
        << "document" << false << true << true
        << QStringList{Off(cut), copy, Off(paste), cpPfad, Off(insert), cpName};
    // The root cannot be cut or copied and has no file path, but entries and paths can be pasted
    // into it.
    QTest::newRow("list root") << "root" << true << true << true
                               << QStringList{Off(cut), Off(copy), paste, Off(cpPfad), insert, Off(cpName)};
    QTest::newRow("note") << "note" << true << false << false
                          << QStringList{cut, copy, Off(paste), Off(cpPfad), Off(insert), Off(cpName)};
    // No new entries below a directory view: no path can be pasted there either.
    QTest::newRow("file in directory")
        << "file in directory" << false << false << true
        << QStringList{Off(cut), Off(copy), Off(paste), cpPfad, Off(insert), cpName};
}

// Same setup as topLevel, but the checks cover only the clipboard submenu.
void TstMenuRules::clipboardSubmenu() {
    QFETCH(QString, node);
    QFETCH(bool, write);
    QFETCH(bool, canPaste);
    QFETCH(bool, clipboardPath);
    QFETCH(QStringList, visible);

    TMenuFixture f;
    TTreeNode* n = f.Build(node);
    TContextMenuInput in;
    in.Selection = {n};
    in.Target = n;
    in.WriteRight = [&](TTreeNode*, bool) { return write; };
    // Pasting is only possible onto the node under test, so the rules must ask about the target
    // and not some other node.
    in.CanPasteBuffer = [&](TTreeNode* t) { return t == n && canPaste; };
    in.ClipboardHoldsPath = [&] { return clipboardPath; };
    TListPopUpMain m;
    TContextMenuRules::Compute(in, m);
    QCOMPARE(Visible(m, ListPopUpCP), visible);
}

// A default input has no selection, so nothing at the top level may be shown or act.
void TstMenuRules::nothingSelected() {
    TListPopUpMain m;
    TContextMenuRules::Compute({}, m);
    QCOMPARE(Visible(m, -1), QStringList{});
    for (const TMenuItemDef& d : TListPopUpMain::Items())
        if (d.Parent < 0)
            QVERIFY(!m.Acts(d.Id));
}

// Two selected nodes, one document and one executable, with run-as enabled, a paste buffer
// available and an image index set on the first node only.
void TstMenuRules::multipleSelection() {
    TMenuFixture f;
    TTreeNode* a = f.Build("document");
    TTreeNode* b = f.Add(f.Root, "Setup", artDatei, "setup.exe");
    TContextMenuInput in;
    in.Selection = {a, b};
    in.Target = a;
    in.ShowRunAs = true;
    in.WriteRight = [](TTreeNode*, bool) { return true; };
    in.CanPasteBuffer = [](TTreeNode*) { return true; };
    // With a single selection Open takes this image index; with several it is expected to be -1.
    a->SetImageIndex(7);
    TListPopUpMain m;
    TContextMenuRules::Compute(in, m);
    // Not every node is an executable nor a non-executable; single-node commands are off.
    QCOMPARE(Visible(m, -1),
             (QStringList{Open, Akt, Close, DM, DOS, Editor, Add, Off(Rename), Del, CP, Win, Fav}));
    // Paste stays disabled for a multiple selection even though the callback allows it.
    QCOMPARE(m[ListPopUpOpen].ImageIndex, -1);
    QVERIFY(!m[ListPopUpPaste].Enabled);

    // Recomputing into the same menu with one node must bring back the image index, so Compute may
    // not keep the earlier multi-selection state.
    in.Selection = {a};
    TContextMenuRules::Compute(in, m);
    QCOMPARE(m[ListPopUpOpen].ImageIndex, 7);
}

// Lists the new-entry submenu of a writable document, separators included, then recomputes into
// the same menu object with changed rights.
void TstMenuRules::newEntrySubmenu() {
    TMenuFixture f;
    TTreeNode* doc = f.Build("document");
    TContextMenuInput in;
    in.Selection = {doc};
    in.Target = doc;
    in.WriteRight = [](TTreeNode*, bool) { return true; };
    TListPopUpMain m;
    TContextMenuRules::Compute(in, m);
    QCOMPARE(Visible(m, ListPopUpDummyAdd),
             (QStringList{"Dokument / Programm", "Verknüpftes Programm", "Verzeichnis", "InternetLink", "-",
                          "Gruppe", "Notiz", "-", "Dateimanager", "DOS-Fenster", "Programm aus PATH-Variable",
                          "Systemsteuerung"}));

    // Without the right to add, the submenu goes; a later popup with the right brings it back.
    in.WriteRight = [](TTreeNode*, bool add) { return !add; };
    // Only the add right is refused here, which hides the submenu and stops its items from acting.
    TContextMenuRules::Compute(in, m);
    QVERIFY(!m[ListPopUpDummyAdd].Visible);
    QVERIFY(!m.Acts(ListPopUpNeueGruppe));
    in.WriteRight = [](TTreeNode*, bool) { return true; };
    // Granting the right again must restore the item, so a hidden state from the previous Compute
    // must not remain.
    TContextMenuRules::Compute(in, m);
    QVERIFY(m.Acts(ListPopUpNeueGruppe));
}

// Rows give a file name, an entry kind, '|'-separated editor patterns and the not-registered
// option, and expect whether the editor is the default action.
void TstMenuRules::defaultItem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<bool>("notRegistered");
    QTest::addColumn<bool>("editor");

    QTest::newRow("pattern") << "notes.txt" << int(artDatei) << "*.TXT" << false << true;
    QTest::newRow("pattern, file in directory")
        << "NOTES.TXT" << int(artDateiImVerzeichnis) << "*.TXT" << false << true;
    QTest::newRow("no pattern") << "plan.pdf" << int(artDatei) << "*.TXT" << false << false;
    // "*." matches only names without an extension, so README matches and a.cfg does not.
    QTest::newRow("*. matches names without extension")
        << "README" << int(artDatei) << "*.|*.TXT" << false << true;
    QTest::newRow("*. not for names with extension") << "a.cfg" << int(artDatei) << "*." << false << false;
    // With the option on, a file whose extension has no association gets the editor by default,
    // while "pdf", which the association table below holds, does not.
    QTest::newRow("no association, option on") << "data.xyz" << int(artDatei) << "" << true << true;
    QTest::newRow("no association, option off") << "data.xyz" << int(artDatei) << "" << false << false;
    QTest::newRow("associated, option on") << "plan.pdf" << int(artDatei) << "" << true << false;
    // Link files never default to the editor, and program entries are not subject to the file
    // rules even when the pattern would match.
    QTest::newRow(".lnk never") << "Start.LNK" << int(artDatei) << "" << true << false;
    QTest::newRow("programs are not files here")
        << "notes.txt" << int(artProgramm) << "*.TXT" << true << false;
}

// First checks EditorIsDefault directly, then feeds the expected result into Compute and checks
// that exactly one of Editor and Open becomes the default item.
void TstMenuRules::defaultItem() {
    QFETCH(QString, name);
    QFETCH(int, art);
    QFETCH(QString, patterns);
    QFETCH(bool, notRegistered);
    QFETCH(bool, editor);

    TMenuFixture f;
    // Patterns are compared with the name regardless of case, as the "*.TXT" rows with lower-case
    // names require.
    f.F.UserPar.SetEditorExtList(patterns.split(u'|'));
    f.F.UserPar.FNotRegisterFiles = notRegistered;
    TFakeAssociations assoc;
    // Only the "pdf" extension has an association, which separates the associated and unassociated
    // rows.
    assoc.Table.insert("pdf", {"/usr/bin/evince", "%U"});
    TTreeNode* n = f.Add(f.Root, "X", art, name);
    QCOMPARE(TContextMenuRules::EditorIsDefault(*n->Entry(), f.F.UserPar, assoc), editor);

    TContextMenuInput in;
    in.Selection = {n};
    in.Target = n;
    in.EditorDefault = editor;
    TListPopUpMain m;
    TContextMenuRules::Compute(in, m);
    // Open is the default item exactly when the editor is not.
    QCOMPARE(m.DefaultItem(), editor ? ListPopUpEditor : ListPopUpOpen);
    QCOMPARE(m[ListPopUpOpen].Default, !editor);
}

// Static lookups into the item table, independent of any Compute call: a fresh menu has Open as
// default.
void TstMenuRules::menuTable() {
    TListPopUpMain m;
    QCOMPARE(m[ListPopUpDM].Caption, QString("Dateimanger hier öffnen"));
    QCOMPARE(m.DefaultItem(), ListPopUpOpen);
    // FindByTag maps a tag number to its item and returns an empty optional when no item carries
    // the tag, as for 0.
    QCOMPARE(TListPopUpMain::FindByTag(1202), std::optional<Item>(ListPopUpAkt));
    QCOMPARE(TListPopUpMain::FindByTag(0), std::optional<Item>());
    QCOMPARE(QString(TListPopUpMain::Def(ListPopUpDelete).Shortcut), QString("Del"));
}

QTEST_GUILESS_MAIN(TstMenuRules)
#include "tst_menurules.moc"
