/*
 * Qt Test cases for TStdEntry, the entry bound to each node of the document tree, and for the path
 * helpers ExpandPath, FileExistsExpanded and DirectoryExistsExpanded. Each test builds a
 * TTreeFixture, adds a list root with AddList, hangs child nodes under it with Nodes().AddChild
 * and binds an entry to each with Tree.BindEntry, whose arguments after the node are caption,
 * kind, icon, special string, name and path. The tests then call the entry's setters and check its
 * predicates and texts, and check the FModifiziert flag of the list root that owns it. Data-driven
 * slots come in pairs: the _data slot fills named columns and the slot with the same name fetches
 * one row at a time. Path tests set environment variables with qputenv before each expansion.
 */
#include "FakePlatform.h"
#include "TestEnv.h"

#include "entries/ExpandPath.h"
#include "entries/StdEntry.h"

#include <QDir>
#include <QtTest>
#include <functional>

using TSetterDecl = std::function<void(TStdEntry&)>;
// Registers the std::function type with the meta-type system so that QTest columns can hold setter
// lambdas. TSetter in the anonymous namespace names the same std::function type, so this one
// declaration also covers the columns of settersMarkOnlyTheirOwnList_data.
Q_DECLARE_METATYPE(TSetterDecl)

class TestStdEntry : public QObject {
    Q_OBJECT
private slots:
    void pathSaveFollowsKindAndPath_data();
    void pathSaveFollowsKindAndPath();
    void setArtKeepsOrReplacesData();
    void predicates_data();
    void predicates();
    void descriptions();
    void tooltip_data();
    void tooltip();
    void expandPath_data();
    void expandPath();
    void expandPathKeepsExistingBlanks_data();
    void expandPathKeepsExistingBlanks();
    void realPathUsesProgramDrive();
    void modificationIsSticky();
    void rightsComeFromTheListRoot();
    void korPath();
    void filterActiv();
    void closeNode();
    void cloneCopiesEverything();
    void settersMarkOnlyTheirOwnList_data();
    void settersMarkOnlyTheirOwnList();
    void entriesInsideADirectoryMarkNothing();
};

namespace {

// Counts the tree's change notices per node.
struct TChangeCounter : ITreeObserver {
    // Notices per node. QHash::value returns 0 for a node that was never reported, which the tests
    // use to check that no notice arrived.
    QHash<const TTreeNode*, int> Changed;
    void NodeChanged(TTreeNode* node) override { ++Changed[node]; }
};

using TSetter = std::function<void(TStdEntry&)>;

} // namespace

// Each row sets a path first and then a kind, and gives the PathSave value expected afterwards. In
// these rows PathSave is false only for a program without a folder, for a group even with a path,
// and for a note. A document without a folder, a link and the unknown kind 77 all give true.
void TestStdEntry::pathSaveFollowsKindAndPath_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("pathSave");
    QTest::newRow("program with folder") << 3 << "/usr/bin/" << true;
    QTest::newRow("program from PATH") << 3 << "" << false;
    QTest::newRow("group") << 200 << "/x/" << false;
    QTest::newRow("note") << 240 << "" << false;
    QTest::newRow("document without folder") << 0 << "" << true;
    QTest::newRow("link without prompt") << 150 << "" << true;
    QTest::newRow("unknown kind") << 77 << "" << true;
}

void TestStdEntry::pathSaveFollowsKindAndPath() {
    QFETCH(int, art);
    QFETCH(QString, path);
    QFETCH(bool, pathSave);
    TTreeFixture f;
    TTreeNode* n = f.Nodes().AddChild(f.AddList("L"), "x");
    // The entry is bound as kind 0 with an empty path. The path is set before the kind because
    // SetArt derives PathSave from the path that is stored at that moment.
    TStdEntry* e = f.Tree.BindEntry(n, "x", 0, "", "", "", "");
    e->SetPath(path);
    e->SetArt(art);
    QCOMPARE(e->PathSave(), pathSave);
}

// SetArt to the same kind keeps the special data. A different kind replaces them with fresh
// defaults for that kind, or with none at all.
void TestStdEntry::setArtKeepsOrReplacesData() {
    TTreeFixture f;
    TTreeNode* n = f.Nodes().AddChild(f.AddList("L"), "prog");
    TStdEntry* e = f.Tree.BindEntry(n, "prog", artProgramm, "", "", "Programm", "");
    QVERIFY(e->Exe());
    // A program bound with an empty path starts with PathSave false, which matches the "program
    // from PATH" row above.
    QVERIFY(!e->PathSave());
    e->SetStartPar("-x");
    e->SetStartPfad("/tmp");

    // Same kind: data stay, but FPathSave is recomputed from the path filled meanwhile.
    e->SetPath("/opt/");
    e->SetArt(artProgramm);
    QCOMPARE(e->Exe()->FStartPar, QString("-x"));
    QVERIFY(e->PathSave());

    e->SetArt(artDatei);
    QVERIFY(!e->SpezDaten());
    e->SetArt(artProgramm);
    QVERIFY(e->Exe());
    QVERIFY(e->Exe()->FStartPar.isEmpty());
    QVERIFY(e->Exe()->FStartPfad.isEmpty());

    // A new directory object has FIncludeDir on and the reverse, hidden and system switches off.
    e->SetArt(artVerzeichnis);
    QVERIFY(e->Dir());
    QCOMPARE(e->Dir()->FIncludeDir, true);
    QCOMPARE(e->Dir()->FAuswahlDrehen || e->Dir()->FIncludeHidden || e->Dir()->FIncludeSystem, false);
    // A new list object is writable and not modified.
    e->SetArt(artListe);
    QVERIFY(e->Liste());
    QVERIFY(e->Liste()->FSchreiben);
    QVERIFY(!e->Liste()->FModifiziert);
    e->SetArt(artNotiz);
    QVERIFY(!e->SpezDaten());
}

// Each flags string holds one character for each of the nine predicates, in the order given by the
// comment below, and '1' means true. For example, row "2" with "110010111" expects IsProgram,
// IsFile, HasPath, IsDeletePosible, IsFavoriteExecutable and IsFavoritePosible to be true and the
// other three to be false. The prefix column gives SortPrefix: "#" for kinds 200, 201, 202 and
// 255, and "_" for the rest.
void TestStdEntry::predicates_data() {
    QTest::addColumn<int>("art");
    // Program, File, Dir, Temp, HasPath, ChildPosible, DeletePosible, FavExecutable, FavPosible, prefix
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("0") << 0 << "010010111"
                       << "_";
    QTest::newRow("2") << 2 << "110010111"
                       << "_";
    QTest::newRow("3") << 3 << "110010111"
                       << "_";
    QTest::newRow("100") << 100 << "000010111"
                         << "_";
    QTest::newRow("101") << 101 << "000010111"
                         << "_";
    QTest::newRow("150") << 150 << "000000111"
                         << "_";
    QTest::newRow("151") << 151 << "000000111"
                         << "_";
    QTest::newRow("200") << 200 << "000001101"
                         << "#";
    QTest::newRow("201") << 201 << "001010101"
                         << "#";
    QTest::newRow("202") << 202 << "001110000"
                         << "#";
    QTest::newRow("203") << 203 << "010110000"
                         << "_";
    QTest::newRow("240") << 240 << "000000101"
                         << "_";
    QTest::newRow("255") << 255 << "000001001"
                         << "#";
    QTest::newRow("other") << 42 << "000010100"
                           << "_";
}

void TestStdEntry::predicates() {
    QFETCH(int, art);
    QFETCH(QString, flags);
    QFETCH(QString, prefix);
    TTreeFixture f;
    TTreeNode* n = f.Nodes().AddChild(f.AddList("L"), "x");
    // Every row binds the same path "/p/", so any difference in HasPath comes from the kind alone.
    // Kind 150, for example, reports no path.
    TStdEntry* e = f.Tree.BindEntry(n, "x", art, "", "", "", "/p/");
    const bool got[] = {
        e->IsProgram(),        e->IsFile(),         e->IsDir(),           e->IsTemp(),
        e->HasPath(),          e->IsChildPosible(), e->IsDeletePosible(), e->IsFavoriteExecutable(),
        e->IsFavoritePosible()};
    // Compares each predicate with its character. The message names the index of the predicate
    // that did not match.
    for (int i = 0; i < 9; ++i)
        QVERIFY2(got[i] == (flags.at(i) == u'1'), qPrintable(QString("predicate %1").arg(i)));
    QCOMPARE(e->SortPrefix(), prefix);
    // IsDragDestination and NoteAllowed must be the opposite of IsTemp in every row. IsTemp is set
    // only for 202 and 203, the entries shown inside a directory.
    QCOMPARE(e->IsDragDestination(), !e->IsTemp());
    QCOMPARE(e->NoteAllowed(), !e->IsTemp());
    // Only kinds 2, 3, 201 and 255 get a special data object when they are bound.
    const bool hasData = art == 2 || art == 3 || art == 201 || art == 255;
    QCOMPARE(e->SpezDaten() != nullptr, hasData);
}

// GetDescription maps a kind number to its display label. A number without a label, such as 7,
// falls back to the generic unknown-type text.
void TestStdEntry::descriptions() {
    QCOMPARE(TStdEntry::GetDescription(2), QString("Verknüpftes Programm"));
    QCOMPARE(TStdEntry::GetDescription(202), QString("Ordner im Eintrag Verzeichnis"));
    QCOMPARE(TStdEntry::GetDescription(203), QString("Datei im Eintrag Verzeichnis"));
    QCOMPARE(TStdEntry::GetDescription(151), QString("Spezielles Verzeichnis"));
    QCOMPARE(TStdEntry::GetDescription(7), QString("unbekannter Typ"));
}

// The expected tooltip starts with "<caption> (Typ: <label>)" and adds lines joined by CRLF. A
// document adds path plus name, and a program also adds its start parameter and working folder. A
// linked program's label also names "*.<special string>". A link shows its name and, when the path
// field is not empty, a prompt line taken from that path field. A group shows its child count in
// singular or plural form, and a note shows only the first line.
void TestStdEntry::tooltip_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("spez");
    QTest::addColumn<int>("children");
    QTest::addColumn<QString>("expected");
    QTest::newRow("document") << 0 << "a.txt"
                              << "$myDrive$/Daten/"
                              << "" << 0 << "X (Typ: Sonstige Datei)\r\n$myDrive$/Daten/a.txt";
    QTest::newRow("program with data") << 3 << "gimp"
                                       << "/usr/bin/"
                                       << "" << 0
                                       << "X (Typ: Programm)\r\n/usr/bin/gimp\r\nStartparameter: -n\r\n"
                                          "Arbeitsverzeichnis: /tmp";
    QTest::newRow("linked program")
        << 2 << "oo"
        << "/opt/"
        << "odt" << 0
        << "X (Typ: Verknüpftes Programm mit *.odt)\r\n/opt/oo\r\nStartparameter: -n\r\n"
           "Arbeitsverzeichnis: /tmp";
    QTest::newRow("link with prompt")
        << 150 << "https://s/?q=###"
        << "Suchbegriff"
        << "" << 0 << "X (Typ: Internetlink)\r\nhttps://s/?q=###\r\nAbfragetext: Suchbegriff";
    QTest::newRow("link without prompt") << 150 << "https://s/"
                                         << ""
                                         << "" << 0 << "X (Typ: Internetlink)\r\nhttps://s/";
    QTest::newRow("group with one child") << 200 << ""
                                          << ""
                                          << "" << 1 << "X (Typ: Gruppe)\r\n1 Untereintrag";
    QTest::newRow("group with two children") << 200 << ""
                                             << ""
                                             << "" << 2 << "X (Typ: Gruppe)\r\n2 Untereinträge";
    QTest::newRow("note") << 240 << ""
                          << ""
                          << "" << 0 << "X (Typ: Notiz)";
}

void TestStdEntry::tooltip() {
    QFETCH(int, art);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, spez);
    QFETCH(int, children);
    QFETCH(QString, expected);
    TTreeFixture f;
    TTreeNode* n = f.Nodes().AddChild(f.AddList("L"), "X");
    TStdEntry* e = f.Tree.BindEntry(n, "X", art, "", spez, name, path);
    // Program data are set for every row, but the expected texts show them only for kinds 2 and 3.
    e->InitExe("-n", "/tmp");
    for (int i = 0; i < children; ++i)
        f.Tree.BindEntry(f.Nodes().AddChild(n, QString::number(i)), QString::number(i), 240, "", "", "", "");
    QCOMPARE(e->GetTooltip(), expected);
}

// ExpandPath(path, drive, placeholder) trims surrounding white space, replaces each %NAME% that is
// set in the environment, and replaces every occurrence of the placeholder with the drive. An
// unset variable, a lone percent sign, a token in a different case or an empty placeholder is left
// as written. An empty drive simply removes the token, so "$myDrive$/Daten" becomes "/Daten".
void TestStdEntry::expandPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("variable") << "%KOR_T1%/x"
                              << ""
                              << ""
                              << "/tmp/k1/x";
    QTest::newRow("unknown variable stays") << "%KOR_NOPE%/x"
                                            << ""
                                            << ""
                                            << "%KOR_NOPE%/x";
    // After an unknown variable the scan continues behind its closing percent sign, so that sign
    // does not start a new name. For example, "%KOR_NOPE%%KOR_T1%" expands to "%KOR_NOPE%/tmp/k1".
    QTest::newRow("unknown then known") << "%KOR_NOPE%%KOR_T1%"
                                        << ""
                                        << ""
                                        << "%KOR_NOPE%/tmp/k1";
    QTest::newRow("lone percent") << "50%"
                                  << ""
                                  << ""
                                  << "50%";
    QTest::newRow("trimmed") << " \t%KOR_T1%/a \r\n"
                             << ""
                             << ""
                             << "/tmp/k1/a";
    QTest::newRow("drive token") << "$myDrive$/Daten"
                                 << "/media/u/STICK"
                                 << "$myDrive$"
                                 << "/media/u/STICK/Daten";
    QTest::newRow("drive token twice") << "$myDrive$:$myDrive$"
                                       << "/m"
                                       << "$myDrive$"
                                       << "/m:/m";
    QTest::newRow("token is case-sensitive") << "$MYDRIVE$/a"
                                             << "/m"
                                             << "$myDrive$"
                                             << "$MYDRIVE$/a";
    QTest::newRow("no placeholder given") << "$myDrive$/a"
                                          << "/m"
                                          << ""
                                          << "$myDrive$/a";
    QTest::newRow("root mount") << "$myDrive$/Daten"
                                << ""
                                << "$myDrive$"
                                << "/Daten";
    const QString longValue(1100, u'a');
    // When a variable's value is 1100 characters long, the input is returned completely unchanged,
    // including the blanks around it that would otherwise be trimmed.
    QTest::newRow("too long stays unexpanded") << " %KOR_LONG% "
                                               << ""
                                               << ""
                                               << " %KOR_LONG% ";
}

void TestStdEntry::expandPath() {
    QFETCH(QString, path);
    QFETCH(QString, drive);
    QFETCH(QString, placeholder);
    QFETCH(QString, expected);
    // The variables are set on every row before the call. KOR_NOPE is unset so that the
    // unknown-variable rows cannot pick up a value left in the environment.
    qputenv("KOR_T1", "/tmp/k1");
    qputenv("KOR_LONG", QByteArray(1100, 'a'));
    qunsetenv("KOR_NOPE");
    QCOMPARE(ExpandPath(path, drive, placeholder), expected);
}

// Trailing blanks are kept only when a file or folder with exactly the untrimmed name exists.
// Otherwise the trimmed path is returned. The rule also applies after variable and drive-token
// expansion.
void TestStdEntry::expandPathKeepsExistingBlanks_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("files"); // below <d>; a trailing "/" makes a folder
    QTest::addColumn<QString>("expected");
    // Both names exist, and the exact name with the blank wins over the trimmed one.
    QTest::newRow("file named with a trailing blank")
        << "<d>/trail.txt " << QStringList{"trail.txt ", "trail.txt"} << "<d>/trail.txt ";
    QTest::newRow("only the trimmed name exists") << "<d>/x.txt " << QStringList{"x.txt"} << "<d>/x.txt";
    // Nothing exists, so the leading blank and the tab are removed as well.
    QTest::newRow("blanks around, nothing exists") << " <d>/x.txt \t" << QStringList() << "<d>/x.txt";
    QTest::newRow("folder named with a trailing blank")
        << "<d>/Ordner " << QStringList{"Ordner /", "Ordner/"} << "<d>/Ordner ";
    QTest::newRow("after the variable")
        << "%KOR_T2%/trail.txt " << QStringList{"trail.txt "} << "<d>/trail.txt ";
    QTest::newRow("after the drive token")
        << "$myDrive$/trail.txt " << QStringList{"trail.txt "} << "<d>/trail.txt ";
}

void TestStdEntry::expandPathKeepsExistingBlanks() {
    QFETCH(QString, stored);
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    TTestEnv env;
    for (const QString& f : files) {
        // A trailing "/" in the files column makes a folder instead of a file.
        if (f.endsWith(u'/'))
            env.MakeDir(f);
        else
            env.WriteFile(f, "x");
    }
    qputenv("KOR_T2", QFile::encodeName(env.Path()));
    // Replaces the "<d>" marker in the stored and expected paths with the temporary folder.
    const auto fill = [&](QString s) { return s.replace("<d>", env.Path()); };
    QCOMPARE(ExpandPath(fill(stored), env.Path(), "$myDrive$"), fill(expected));
    // Only the folder row expects an existing directory. Every other row that has files expects an
    // existing file, including the row where only the trimmed name exists.
    const bool folder = expected.endsWith("Ordner ");
    QCOMPARE(DirectoryExistsExpanded(fill(stored), env.Path(), "$myDrive$"), folder);
    QCOMPARE(FileExistsExpanded(fill(stored), env.Path(), "$myDrive$"), !files.isEmpty() && !folder);
    // Unset again so that later tests do not see the folder.
    qunsetenv("KOR_T2");
}

// RealPath expands the stored path with the program drive from SystemPar and the "$myDrive$"
// token. RealPathAndName adds "/" and the name.
void TestStdEntry::realPathUsesProgramDrive() {
    TTestEnv env;
    env.WriteFile("Daten/a.txt", "x");
    TTreeFixture f;
    f.SystemPar.SetKorDrive(env.Path());
    TTreeNode* n = f.Nodes().AddChild(f.AddList("L"), "a");
    TStdEntry* e = f.Tree.BindEntry(n, "a", 0, "", "", "a.txt", "$myDrive$/Daten");
    QCOMPARE(e->RealPath(), env.Path() + "/Daten");
    QCOMPARE(e->RealPathAndName(), env.Path() + "/Daten/a.txt");
    // An already expanded path needs neither a drive nor a token.
    QVERIFY(FileExistsExpanded(e->RealPathAndName(), "", ""));
    QVERIFY(DirectoryExistsExpanded("$myDrive$/Daten", env.Path(), "$myDrive$"));
    // FileExistsExpanded is false for a path that is a directory.
    QVERIFY(!FileExistsExpanded("$myDrive$/Daten", env.Path(), "$myDrive$"));

    qputenv("TEMP", QFile::encodeName(env.Path()));
    e->SetPath("%TEMP%/Daten/");
    QCOMPARE(e->RealPathAndName(), env.Path() + "/Daten/a.txt");
}

// SetModification(true) sets the flag of the owning list, and a later SetModification(false)
// leaves it set. Only a real change ever raises the flag.
void TestStdEntry::modificationIsSticky() {
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    TTreeNode* n = f.Nodes().AddChild(root, "a");
    TStdEntry* e = f.Tree.BindEntry(n, "a", 240, "", "", "", "");
    QVERIFY(!root->Entry()->Liste()->FModifiziert);
    e->SetModification(false);
    QVERIFY(!root->Entry()->Liste()->FModifiziert);
    e->SetModification(true);
    e->SetModification(false);
    QVERIFY(root->Entry()->Liste()->FModifiziert);
}

void TestStdEntry::rightsComeFromTheListRoot() {
    TTreeFixture f;
    TTreeNode* ro = f.AddList("Lesen", false);
    TTreeNode* g = f.Nodes().AddChild(ro, "G");
    f.Tree.BindEntry(g, "G", 200, "", "", "", "");
    TTreeNode* n = f.Nodes().AddChild(g, "N");
    TStdEntry* e = f.Tree.BindEntry(n, "N", 240, "", "", "", "");
    QVERIFY(!e->HasWritableRights());
    QVERIFY(!e->NoteAllowed());
    QVERIFY(!e->ChangeIconPosible());
    ro->Entry()->Liste()->FSchreiben = true;
    QVERIFY(e->HasWritableRights());
}

// korPath joins the captions from the list root down to the entry with "|". For the root itself it
// is just the root's caption.
void TestStdEntry::korPath() {
    TTreeFixture f;
    TTreeNode* root = f.AddList("Projekte");
    TTreeNode* g = f.Nodes().AddChild(root, "Kunden");
    f.Tree.BindEntry(g, "Kunden", 200, "", "", "", "");
    TTreeNode* d = f.Nodes().AddChild(g, "Angebot.docx");
    TStdEntry* e = f.Tree.BindEntry(d, "Angebot.docx", 0, "", "", "Angebot.docx", "/x/");
    QCOMPARE(e->korPath(), QString("Projekte|Kunden|Angebot.docx"));
    QCOMPARE(root->Entry()->korPath(), QString("Projekte"));
}

// A directory entry (201) reports an active filter when it has a mask, when FIncludeDir is off or
// when FAuswahlDrehen is on. A folder shown inside it (202) reports the filter of the directory
// above it. FIncludeHidden alone does not count as a filter.
void TestStdEntry::filterActiv() {
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    TTreeNode* d = f.Nodes().AddChild(root, "D");
    TStdEntry* dir = f.Tree.BindEntry(d, "D", 201, "", "", "", "/tmp");
    TTreeNode* sub = f.Nodes().AddChild(d, "S");
    TStdEntry* folder = f.Tree.BindEntry(sub, "S", 202, "", "", "", "/tmp/S");
    QVERIFY(!dir->FilterActiv());
    QVERIFY(!folder->FilterActiv());
    dir->SetSpezString("*.txt");
    QVERIFY(dir->FilterActiv());
    QVERIFY(folder->FilterActiv());
    // Clears the mask so that from here on only the switches decide.
    dir->SetSpezString({});
    TDataSpezDir options;
    options.FIncludeDir = false;
    dir->SetDirOptions(options);
    QVERIFY(dir->FilterActiv());
    options.FIncludeDir = true;
    options.FAuswahlDrehen = true;
    dir->SetDirOptions(options);
    QVERIFY(dir->FilterActiv());
    options.FAuswahlDrehen = false;
    options.FIncludeHidden = true;
    dir->SetDirOptions(options);
    QVERIFY(!dir->FilterActiv());
}

// Builds root > G > H > N with every level expanded, so that each CloseNode case below starts from
// a known state.
void TestStdEntry::closeNode() {
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    TTreeNode* g = f.Nodes().AddChild(root, "G");
    f.Tree.BindEntry(g, "G", 200, "", "", "", "");
    TTreeNode* h = f.Nodes().AddChild(g, "H");
    f.Tree.BindEntry(h, "H", 200, "", "", "", "");
    TTreeNode* n = f.Nodes().AddChild(h, "N");
    TStdEntry* note = f.Tree.BindEntry(n, "N", 240, "", "", "", "");
    f.Nodes().Expand(root);
    f.Nodes().Expand(g);
    f.Nodes().Expand(h);

    // A leaf closes its parent's branch.
    note->CloseNode();
    // The note's branch is closed by collapsing its parent and selecting it, while the grandparent
    // stays open.
    QCOMPARE(f.Nodes().Selected(), h);
    QVERIFY(!h->Expanded());
    QVERIFY(g->Expanded());

    // An expanded node with children closes itself with all descendants.
    f.Nodes().Expand(h);
    g->Entry()->CloseNode();
    QCOMPARE(f.Nodes().Selected(), g);
    QVERIFY(!g->Expanded());
    QVERIFY(!h->Expanded());

    // A collapsed group closes its parent; a list root without parent does nothing.
    g->Entry()->CloseNode();
    QCOMPARE(f.Nodes().Selected(), root);
    // Clearing the selection first shows that CloseNode on a root without a parent changes
    // nothing.
    f.Nodes().SetSelected(nullptr);
    root->Entry()->CloseNode();
    QCOMPARE(f.Nodes().Selected(), nullptr);
}

// Clone binds a new entry to the given node and copies the image index, name, path, kind,
// PathSave, icon, lines and program data. It uses the user parameters it is given, and it resets
// FIsIconSet and FIsFavorite on the copy.
void TestStdEntry::cloneCopiesEverything() {
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    TTreeNode* n = f.Nodes().AddChild(root, "P");
    n->SetImageIndex(7);
    TStdEntry* e = f.Tree.BindEntry(n, "P", 3, "icon.png,2", "", "prog", "/opt/");
    e->SetStartPar("-a");
    e->SetStartPfad("/w");
    e->SetLines({"a", "b"});
    e->FIsIconSet = true;
    e->FIsFavorite = true;
    TTreeNode* copyNode = f.Nodes().AddChild(root, "P");
    TUserPar other;
    // Clone binds the copy to copyNode, as the first two checks show.
    TStdEntry* c = e->Clone(copyNode, &other);
    QCOMPARE(copyNode->Entry(), c);
    QCOMPARE(c->Node(), copyNode);
    QCOMPARE(copyNode->ImageIndex(), n->ImageIndex());
    QCOMPARE(c->UserPar(), &other);
    QCOMPARE(c->Name(), QString("prog"));
    QCOMPARE(c->Path(), QString("/opt/"));
    QCOMPARE(c->Art(), 3);
    QVERIFY(c->PathSave());
    QCOMPARE(c->IconName(), QString("icon.png,2"));
    QCOMPARE(c->Lines(), QStringList({"a", "b"}));
    QCOMPARE(c->Exe()->FStartPar, QString("-a"));
    QCOMPARE(c->Exe()->FStartPfad, QString("/w"));
    QVERIFY(!c->FIsIconSet);
    QVERIFY(!c->FIsFavorite);
    // The copy has its own data object.
    c->SetStartPar("-b");
    QCOMPARE(e->Exe()->FStartPar, QString("-a"));
}

// Creates a core application without a GUI and runs every private slot. The moc include below is
// needed because the class with Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestStdEntry)
#include "tst_stdentry.moc"

void TestStdEntry::settersMarkOnlyTheirOwnList_data() {
    // Each row gives the kind to bind, a setter that stores a new value, and a setter that stores
    // the value the entry already holds. The test binds the name "a.sh", the path "/usr/" and an
    // empty icon and special string, which is what the "same" setters write back.
    QTest::addColumn<int>("art");
    QTest::addColumn<TSetter>("change");
    QTest::addColumn<TSetter>("same");
    // Helper that adds one row with the three values.
    const auto row = [](const char* name, int art, TSetter change, TSetter same) {
        QTest::newRow(name) << art << change << same;
    };
    row(
        "label", artProgramm, [](TStdEntry& e) { e.SetKurzInfo("neu"); },
        [](TStdEntry& e) { e.SetKurzInfo(e.KurzInfo()); });
    row(
        "name", artProgramm, [](TStdEntry& e) { e.SetName("b.sh"); },
        [](TStdEntry& e) { e.SetName("a.sh"); });
    row(
        "path", artProgramm, [](TStdEntry& e) { e.SetPath("/opt/"); },
        [](TStdEntry& e) { e.SetPath("/usr/"); });
    row(
        "icon", artProgramm, [](TStdEntry& e) { e.SetIconName("x.png,0"); },
        [](TStdEntry& e) { e.SetIconName(""); });
    row(
        "masks", artVerzeichnis, [](TStdEntry& e) { e.SetSpezString("\"*.PDF\""); },
        [](TStdEntry& e) { e.SetSpezString(""); });
    row(
        "note", artProgramm, [](TStdEntry& e) { e.SetLines({"{\\rtf1 x}"}); },
        [](TStdEntry& e) { e.SetLines({}); });
    row(
        "start parameters", artProgramm, [](TStdEntry& e) { e.SetStartPar("-v"); },
        [](TStdEntry& e) { e.SetStartPar(""); });
    row(
        "start folder", artProgramm, [](TStdEntry& e) { e.SetStartPfad("/tmp"); },
        [](TStdEntry& e) { e.SetStartPfad(""); });
    // A default TDataSpezDir must count as equal to the switches of a newly bound directory entry.
    // Only turning on FIncludeHidden counts as a change.
    row(
        "directory switches", artVerzeichnis,
        [](TStdEntry& e) {
            TDataSpezDir d;
            d.FIncludeHidden = true;
            e.SetDirOptions(d);
        },
        [](TStdEntry& e) { e.SetDirOptions(TDataSpezDir()); });
    // Setting a program entry to artProgramm again keeps its kind and data, so it counts as no
    // change.
    row(
        "kind", artProgramm, [](TStdEntry& e) { e.SetArt(artDatei); },
        [](TStdEntry& e) { e.SetArt(artProgramm); });
}

// Each stored value changes through its setter: a real change marks exactly the entry's own
// list and tells the tree about that node; the same value marks and tells nothing.
void TestStdEntry::settersMarkOnlyTheirOwnList() {
    QFETCH(int, art);
    QFETCH(TSetter, change);
    QFETCH(TSetter, same);
    TTreeFixture f;
    TTreeNode* own = f.AddList("Eigene");
    TTreeNode* other = f.AddList("Andere");
    TTreeNode* group = f.Nodes().AddChild(own, "Gruppe");
    // A group sits between the list root and the entry, so marking the list has to reach the root
    // through an intermediate node.
    f.Tree.BindEntry(group, "Gruppe", artGruppe, "", "", "", "");
    TTreeNode* n = f.Nodes().AddChild(group, "alt");
    TStdEntry* e = f.Tree.BindEntry(n, "alt", art, "", "", "a.sh", "/usr/");
    TChangeCounter counter;
    // The observer is attached after binding, so the notices sent while binding are not counted.
    f.Nodes().AddObserver(&counter);
    const auto modified = [](TTreeNode* root) { return root->Entry()->Liste()->FModifiziert; };

    same(*e);
    QVERIFY(!modified(own));
    QCOMPARE(counter.Changed.value(n), 0);

    change(*e);
    QVERIFY(modified(own));
    QVERIFY(!modified(other));
    QVERIFY(counter.Changed.value(n) > 0);
    // Only the changed node is reported, not its parent group.
    QCOMPARE(counter.Changed.value(group), 0);
    // After any change, the node text follows KurzInfo.
    QCOMPARE(n->Text(), e->KurzInfo());
    // counter is a local that is destroyed before the fixture, so it is detached first and the
    // tree never reports to a destroyed object.
    f.Nodes().RemoveObserver(&counter);
}

// Files and folders shown inside a directory entry are never written to a list.
void TestStdEntry::entriesInsideADirectoryMarkNothing() {
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    TTreeNode* dir = f.Nodes().AddChild(root, "Ordner");
    f.Tree.BindEntry(dir, "Ordner", artVerzeichnis, "", "", "", "/tmp/");
    TTreeNode* file = f.Nodes().AddChild(dir, "a.txt");
    // An entry of kind artDateiImVerzeichnis still updates its node text through SetKurzInfo, but
    // neither that change nor SetLines marks the list root.
    TStdEntry* e = f.Tree.BindEntry(file, "a.txt", artDateiImVerzeichnis, "", "", "a.txt", "/tmp/");
    e->SetKurzInfo("b.txt");
    e->SetLines({"x"});
    QCOMPARE(file->Text(), QString("b.txt"));
    QVERIFY(!root->Entry()->Liste()->FModifiziert);
}
