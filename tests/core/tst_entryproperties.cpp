// The properties dialog's rules: what each kind shows and may change, and what "OK" stores.
#include "EditFixture.h"
#include "FakeNoteEditor.h"

#include "editing/EntryProperties.h"
#include "notes/NoteBinding.h"
#include "notes/RtfPlainText.h"
#include "tree/DirectoryFill.h"

#include <QtTest>

namespace {

// Adds to the edit fixture a fake note editor and the properties dialog under test. The dialog is
// built from the base fixture's tree, editing state and fake UI, so the tests can read what the
// dialog did through those same objects.
struct TPropFixture : TEditFixture {
    TFakeNoteEditor Note;
    TEntryProperties Props{{Tree, Editing, Ui, nullptr}};

    // A node of `art` in L with name and folder as a list would hold them.
    TTreeNode* AddKind(int art, const QString& label, const QString& name = {}, const QString& path = {},
                       const QString& spez = {}) {
        // The node is added under L and then bound to an entry. Because name, folder and extra
        // text are all optional, a test can create any kind with only the fields that kind needs.
        TTreeNode* n = Nodes().AddChild(L, label);
        Tree.BindEntry(n, label, art, "", spez, name, path);
        return n;
    }
    // Open and Store use the same fake note editor. Text typed into Note between the two calls is
    // therefore the note that Store sees.
    void Open(TTreeNode* n) { Props.Open(n, Note, false); }
    TEntryProperties::TStoreResult Store() { return Props.Store(Note, false); }
    // Files made here must land in the fixture's environment folder, because
    // kindFollowsAChangedFileName checks them under Env.Path() + "/".
    QString MakeFile(const QString& name) { return File(name); }
};

} // namespace

// QtTest runs each slot that has a _data twin once per row of that table, and QFETCH reads the
// row's columns by the names given in addColumn.
class TestEntryProperties : public QObject {
    Q_OBJECT
private slots:
    void layoutByKind_data();
    void layoutByKind();
    void withoutWriteRightNothingChanges();
    void listRootOnlyAdministratorsWriteItsNote();
    void folderInsideShowsItsDirectoryMasksReadOnly();
    void okNeedsTheKindsFields_data();
    void okNeedsTheKindsFields();
    void labelRules();
    void takenLabelStoresNothing();
    void masksStoredNormalized();
    void onlyTheNoteChanged();
    void noteWithPicturesIsOnlyShown();
    void kindFollowsAChangedFileName_data();
    void kindFollowsAChangedFileName();
    void programWithoutFolderIsFoundOnThePath();
    void startFolderBox();
    void linkedProgramTakesTheExtensionsProgram();
    void browseDialogs_data();
    void browseDialogs();
    void iconChosenAndCleared();
    void folderKeepsNoFinalSlash_data();
    void folderKeepsNoFinalSlash();
    void unmodifiedStoresNothing();
};

// Each row lists a kind and then the expected flags in column order. For example, the linked
// program row has a read-only name and path but still shows the browse button, because it changes
// through the extension dialog instead. Only the program row shows the start group.
void TestEntryProperties::layoutByKind_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("fileGroup");
    QTest::addColumn<QString>("nameCaption");
    QTest::addColumn<bool>("nameReadOnly");
    QTest::addColumn<bool>("spezReadOnly");
    QTest::addColumn<bool>("spezBrowse");
    QTest::addColumn<bool>("selectGroup");
    QTest::addColumn<bool>("startGroup");
    QTest::newRow("document") << int(artDatei) << true << "Dateiname" << false << false << true << false
                              << false;
    QTest::newRow("linked program") << int(artVerknuepftesProgramm) << true << "Dateiname" << true << true
                                    << true << false << false;
    QTest::newRow("program") << int(artProgramm) << true << "Dateiname" << false << false << true << false
                             << true;
    QTest::newRow("shell") << int(artPowershell) << true << "Dateiname" << true << false << true << false
                           << false;
    QTest::newRow("file manager") << int(artDateimanager) << true << "Dateiname" << true << false << true
                                  << false << false;
    QTest::newRow("link") << int(artInternetlink) << true << "Internetseite" << false << false << false
                          << false << false;
    QTest::newRow("control panel") << int(artSpezialVerzeichnis) << false << "Dateiname" << true << true
                                   << false << false << false;
    QTest::newRow("group") << int(artGruppe) << false << "Dateiname" << true << true << false << false
                           << false;
    QTest::newRow("directory") << int(artVerzeichnis) << true << "Dateiname" << true << false << true << true
                               << false;
    QTest::newRow("note") << int(artNotiz) << false << "Dateiname" << true << true << false << false << false;
}

// Every kind is opened with the same label, name and folder, so any difference in the layout comes
// from the kind alone.
void TestEntryProperties::layoutByKind() {
    QFETCH(int, art);
    QFETCH(bool, fileGroup);
    QFETCH(QString, nameCaption);
    QFETCH(bool, nameReadOnly);
    QFETCH(bool, spezReadOnly);
    QFETCH(bool, spezBrowse);
    QFETCH(bool, selectGroup);
    QFETCH(bool, startGroup);
    TPropFixture f;
    TTreeNode* n = f.AddKind(art, "X", "x", "/tmp/");
    f.Open(n);
    const TPropertyLayout& l = f.Props.Layout();
    QCOMPARE(l.FileGroup, fileGroup);
    QCOMPARE(l.NameCaption, nameCaption);
    // "Abfragetext" is used only for a link. Every other kind shows "Dateipfad", so this caption
    // is not a column of the table.
    QCOMPARE(l.SpezCaption, art == artInternetlink ? QString("Abfragetext") : QString("Dateipfad"));
    QCOMPARE(l.NameReadOnly, nameReadOnly);
    QCOMPARE(l.SpezReadOnly, spezReadOnly);
    QCOMPARE(l.SpezBrowseVisible, spezBrowse);
    QCOMPARE(l.SelectGroup, selectGroup);
    QCOMPARE(f.Props.StartGroupVisible(), startGroup);
    // These hold for every kind, because the node sits in L and the user can write there.
    QVERIFY(!l.BezReadOnly);
    QVERIFY(l.OkVisible);
    QVERIFY(!l.NoteReadOnly);
    QVERIFY(l.IconRow);
    QCOMPARE(f.Props.Fields.Bez, QString("X"));
    // The kind text only starts with the kind's description. A linked program, for instance, adds
    // its extension, as in "Verknüpftes Programm mit *.txt".
    QCOMPARE(f.Props.Fields.Art.startsWith(TStdEntry::GetDescription(art)), true);
}

// Fremd is opened without the right to write. The layout then locks every field, hides OK and the
// browse buttons, and makes the note editor read-only.
void TestEntryProperties::withoutWriteRightNothingChanges() {
    TPropFixture f;
    f.Open(f.Fremd);
    const TPropertyLayout& l = f.Props.Layout();
    QVERIFY(!f.Props.Schreibrecht());
    QVERIFY(l.BezReadOnly && l.NameReadOnly && l.SpezReadOnly && l.NoteReadOnly);
    QVERIFY(!l.OkVisible && !l.IconBrowse && !l.SpezBrowse);
    QVERIFY(f.Note.ReadOnly);
    // Even edits that reach the model are not stored.
    f.Props.Fields.Bez = "Anders";
    // Modified is set by hand to show that the missing write right alone keeps Store from doing
    // anything.
    f.Props.Modified = true;
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Nothing);
    QCOMPARE(f.Fremd->Entry()->KurzInfo(), QString("Fremd"));
    QVERIFY(!f.Modified(f.R));
}

// The list root is checked twice, once without FWartung and once with it. The label and name stay
// read-only in both cases. Only with FWartung do the note and OK open up, and even then the stored
// label is unchanged.
void TestEntryProperties::listRootOnlyAdministratorsWriteItsNote() {
    TPropFixture f;
    f.UserPar.FWartung = false;
    f.Open(f.L);
    QVERIFY(f.Props.Layout().BezReadOnly && f.Props.Layout().NameReadOnly);
    QVERIFY(f.Props.Layout().NoteReadOnly);
    QVERIFY(!f.Props.Layout().OkVisible);

    f.UserPar.FWartung = true;
    f.Open(f.L);
    QVERIFY(f.Props.Layout().BezReadOnly);
    QVERIFY(!f.Props.Layout().NoteReadOnly);
    QVERIFY(f.Props.Layout().OkVisible);
    // The icon and the note are the only changes made here, so the checks below show that both are
    // stored while the label stays "L".
    f.Note.Type("Über die Liste");
    f.Props.Fields.Icon = "/tmp/liste.png,0";
    f.Props.Modified = true;
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    QCOMPARE(f.L->Entry()->IconName(), QString("/tmp/liste.png,0"));
    QCOMPARE(RtfPlainText(f.L->Entry()->NoteText()).trimmed(), QString("Über die Liste"));
    QCOMPARE(f.L->Entry()->KurzInfo(), QString("L"));
    QVERIFY(f.Modified(f.L));
}

// A folder inside a directory shows the directory's masks and options but cannot change them.
// Reopening the directory itself makes the masks editable again.
void TestEntryProperties::folderInsideShowsItsDirectoryMasksReadOnly() {
    TPropFixture f;
    TTreeNode* dir = f.AddKind(artVerzeichnis, "Daten", "", "/tmp", "*.TXT|\"MIT BLANK\"");
    TDataSpezDir options;
    options.FIncludeHidden = true;
    // The directory's options are set before the inner folder is opened, so FIncludeHidden can
    // only reach the inner folder's fields through its parent.
    dir->Entry()->InitDir(options);
    TTreeNode* inner = f.Nodes().AddChild(dir, "Unter");
    f.Tree.BindEntry(inner, "Unter", artOrdnerImVerzeichnis, "", "", "", "/tmp/Unter");
    f.Open(inner);
    QVERIFY(f.Props.Layout().SelectGroup);
    QVERIFY(f.Props.Layout().MasksReadOnly);
    // The stored text "*.TXT|\"MIT BLANK\"" splits at "|", and the quotes around the mask with a
    // blank are dropped.
    QCOMPARE(f.Props.Fields.Masks, (QStringList{"*.TXT", "MIT BLANK"}));
    QVERIFY(f.Props.Fields.Options.FIncludeHidden);
    QVERIFY(!f.Props.Layout().OkVisible); // shown content is never stored

    f.Open(dir);
    QVERIFY(!f.Props.Layout().MasksReadOnly);
}

// OK depends on what each kind needs. A document needs a label, a name and a folder; a note needs
// only a label; a directory needs a folder; a link needs its address. The program row expects OK
// even with an empty folder.
void TestEntryProperties::okNeedsTheKindsFields_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("bez");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spez");
    QTest::addColumn<bool>("ok");
    QTest::newRow("document complete") << int(artDatei) << "A"
                                       << "a.txt"
                                       << "/tmp/" << true;
    QTest::newRow("document without folder") << int(artDatei) << "A"
                                             << "a.txt"
                                             << "" << false;
    QTest::newRow("document without name") << int(artDatei) << "A"
                                           << ""
                                           << "/tmp/" << false;
    QTest::newRow("without label") << int(artNotiz) << ""
                                   << ""
                                   << "" << false;
    QTest::newRow("note") << int(artNotiz) << "N"
                          << ""
                          << "" << true;
    QTest::newRow("directory without folder") << int(artVerzeichnis) << "D"
                                              << ""
                                              << "" << false;
    QTest::newRow("directory") << int(artVerzeichnis) << "D"
                               << ""
                               << "/tmp" << true;
    QTest::newRow("link without address") << int(artInternetlink) << "W"
                                          << ""
                                          << "" << false;
    QTest::newRow("program from PATH") << int(artProgramm) << "P"
                                       << "ls"
                                       << "" << true;
}

// All three fields are overwritten after Open, so the "x" and "/tmp/" given to AddKind do not
// affect the result. OkEnabled is asked without storing anything.
void TestEntryProperties::okNeedsTheKindsFields() {
    QFETCH(int, art);
    QFETCH(QString, bez);
    QFETCH(QString, name);
    QFETCH(QString, spez);
    QFETCH(bool, ok);
    TPropFixture f;
    f.Open(f.AddKind(art, "X", "x", "/tmp/"));
    f.Props.Fields.Bez = bez;
    f.Props.Fields.Name = name;
    f.Props.Fields.Spez = spez;
    QCOMPARE(f.Props.OkEnabled(), ok);
}

// Tracing the label "  Brief | an\tBank ": the outer blanks are trimmed, "|" becomes a blank, and
// the tab becomes a blank. This gives "Brief" plus three blanks, then "an", a blank and "Bank".
// The node's text in the tree gets the same label.
void TestEntryProperties::labelRules() {
    TPropFixture f;
    f.Open(f.Doc);
    f.Props.Fields.Bez = "  Brief | an\tBank ";
    f.Props.Modified = true;
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    QCOMPARE(f.Doc->Entry()->KurzInfo(), QString("Brief   an Bank"));
    QCOMPARE(f.Doc->Text(), QString("Brief   an Bank"));
    QVERIFY(f.Modified(f.L));
}

// "G" is already the label of another entry in the fixture, so Store refuses the change.
void TestEntryProperties::takenLabelStoresNothing() {
    TPropFixture f;
    f.Open(f.Doc);
    f.Props.Fields.Bez = "G";
    f.Props.Fields.Name = "neu.txt";
    f.Props.Modified = true;
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::LabelTaken);
    // The fake UI records the last message. It names the taken label, followed by "\r\n" and the
    // rest of the text.
    QVERIFY(f.Ui.Last().Text.contains("G\r\nist schon vergeben!"));
    QCOMPARE(f.Props.Fields.Bez, QString("Doc"));         // the old label is shown again
    QCOMPARE(f.Props.Fields.Name, QString("neu.txt"));    // the other edits stay for another try
    QCOMPARE(f.Doc->Entry()->Name(), QString("doc.txt")); // and nothing went into the entry
    QVERIFY(!f.Modified(f.L));
    // Fixed, the same dialog stores.
    f.Props.Fields.Bez = "Brief";
    // Modified is not set again here. It stayed set after the refused Store, so the second Store
    // writes the name that was kept from the first try.
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    QCOMPARE(f.Doc->Entry()->Name(), QString("neu.txt"));
}

// Masks are normalized before they are stored. Empty masks are dropped, blanks around a mask are
// trimmed, and every mask is uppercased. "*.doc" and "  *.Doc " both become "*.DOC" and are kept
// once, in the place where it first appeared. "mit blank" is stored in quotes because it contains
// a blank.
void TestEntryProperties::masksStoredNormalized() {
    TPropFixture f;
    TTreeNode* dir = f.AddKind(artVerzeichnis, "Daten", "", "/tmp", "");
    f.Open(dir);
    f.Props.Fields.Masks = {"*.doc", "", "*.TXT", "  *.Doc ", "mit blank"};
    f.Props.Fields.Options.FIncludeHidden = true;
    f.Props.Modified = true;
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    QCOMPARE(dir->Entry()->SpezString(), QString("*.DOC|*.TXT|\"MIT BLANK\""));
    QVERIFY(dir->Entry()->Dir()->FIncludeHidden);
    // Splitting the stored text gives back the normalized list, so the stored form can be read
    // back in.
    QCOMPARE(TDirectoryMasks::Split(dir->Entry()->SpezString()),
             (QStringList{"*.DOC", "*.TXT", "MIT BLANK"}));
}

// Only the note is typed here. The name stays "doc.txt", but the list is still marked modified
// because of the new note.
void TestEntryProperties::onlyTheNoteChanged() {
    TPropFixture f;
    f.Open(f.Doc);
    f.Note.Type("Neue Notiz");
    f.Props.Modified = true;
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    QCOMPARE(RtfPlainText(f.Doc->Entry()->NoteText()).trimmed(), QString("Neue Notiz"));
    QCOMPARE(f.Doc->Entry()->Name(), QString("doc.txt"));
    QVERIFY(f.Modified(f.L));
}

void TestEntryProperties::noteWithPicturesIsOnlyShown() {
    TPropFixture f;
    // The note holds RTF with an embedded object, which the editor cannot keep.
    const QStringList lines{"{\\rtf1 Text {\\object\\objemb {\\*\\objdata 0102}}}"};
    f.Doc->Entry()->InitLines(lines);
    f.Open(f.Doc);
    // Such a note is opened read-only, and the editor is given the dropped-content notice.
    QVERIFY(f.Props.Layout().NoteReadOnly);
    QCOMPARE(f.Note.Notice, NoticeDroppedContent());
    QVERIFY(f.Props.Layout().OkVisible); // the other fields can still be stored
    // This typing must not reach the entry. After Store the entry's lines are exactly the ones it
    // started with, while the name change from the same Store is kept.
    f.Note.Type("getippt");
    f.Props.Fields.Name = "neu.txt";
    f.Props.Modified = true;
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    QCOMPARE(f.Doc->Entry()->Lines(), lines);
    QCOMPARE(f.Doc->Entry()->Name(), QString("neu.txt"));
}

// "exists" makes the file in the test folder, "program" makes the fake platform report it as a
// program, and "result" is the kind expected after Store. An existing ".exe" becomes a program
// even without the platform flag, while a name with no existing file keeps the old kind.
void TestEntryProperties::kindFollowsAChangedFileName_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("program");
    QTest::addColumn<int>("result");
    QTest::newRow("document to an existing program")
        << int(artDatei) << "tool" << true << true << int(artProgramm);
    QTest::newRow("document to a missing .exe")
        << int(artDatei) << "setup.exe" << false << false << int(artDatei);
    QTest::newRow("document to an existing .exe")
        << int(artDatei) << "setup.exe" << true << false << int(artProgramm);
    QTest::newRow("program to an existing document")
        << int(artProgramm) << "text.txt" << true << false << int(artDatei);
    QTest::newRow("program to a missing file")
        << int(artProgramm) << "weg" << false << false << int(artProgramm);
    QTest::newRow("program to another program")
        << int(artProgramm) << "tool2" << true << true << int(artProgramm);
}

void TestEntryProperties::kindFollowsAChangedFileName() {
    QFETCH(int, art);
    QFETCH(QString, newName);
    QFETCH(bool, exists);
    QFETCH(bool, program);
    QFETCH(int, result);
    TPropFixture f;
    // The folder ends in "/" so that folder + newName is the same path that MakeFile created.
    const QString folder = f.Env.Path() + "/";
    if (exists)
        f.MakeFile(newName);
    if (program)
        f.Platform.Programs.insert(folder + newName);
    TTreeNode* n = f.AddKind(art, "E", "alt", folder);
    // Only a program gets start parameters, so the final check can show that they survive when a
    // program stays a program.
    if (art == artProgramm)
        n->Entry()->InitExe("-v", "/tmp");
    f.Open(n);
    f.Props.Fields.Name = newName;
    f.Props.Modified = true;
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    QCOMPARE(n->Entry()->Art(), result);
    QCOMPARE(n->Entry()->Name(), newName);
    if (result == artProgramm && art == artProgramm)
        QCOMPARE(n->Entry()->Exe()->FStartPar, QString("-v")); // a program keeps its parameters
}

// An executable is made in bin, and PATH is set to that folder alone. The program's folder is then
// cleared, so Store has to find the program through PATH.
void TestEntryProperties::programWithoutFolderIsFoundOnThePath() {
    TPropFixture f;
    const QString bin = f.Env.Path() + "/bin";
    QVERIFY(QDir().mkpath(bin));
    QFile tool(bin + "/meinwerkzeug");
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.close();
    QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8());
    TTreeNode* n = f.AddKind(artProgramm, "Werkzeug", "meinwerkzeug", "/opt/alt/");
    f.Open(n);
    f.Props.Fields.Spez.clear();
    f.Props.Modified = true;
    const auto stored = f.Store();
    // PATH is put back before any check. A failing QCOMPARE leaves the function early and would
    // otherwise leave PATH changed for the following tests.
    qputenv("PATH", oldPath);
    QCOMPARE(stored, TEntryProperties::TStoreResult::Stored);
    QCOMPARE(n->Entry()->Path(), bin + "/");
    // The found folder is stored with a final "/", but the entry marks it as not to be saved.
    QVERIFY(!n->Entry()->PathSave()); // found on the PATH, so not written to the list
}

// Checking the start folder box fills it with the program's own folder. ChooseStartDir then
// replaces it with the folder dialog's answer.
void TestEntryProperties::startFolderBox() {
    TPropFixture f;
    TTreeNode* n = f.AddKind(artProgramm, "P", "p", "/opt/p/");
    f.Open(n);
    QVERIFY(!f.Props.Fields.StartDirSet);
    QCOMPARE(f.Props.StartDirTitle(), QString("Startpfad für Programm festlegen"));
    f.Props.SetStartDirChecked(true);
    QCOMPARE(f.Props.Fields.StartDir, QString("/opt/p/"));
    f.Ui.AnswerFolder("/srv/arbeit");
    QVERIFY(f.Props.ChooseStartDir());
    QCOMPARE(f.Ui.FolderDialogs().last().Title, QString("Startpfad für Programm festlegen"));
    f.Props.Fields.StartPar = "--hell";
    // Modified is never set by hand in this test, so the calls above are what mark the dialog as
    // changed.
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    QCOMPARE(n->Entry()->Exe()->FStartPfad, QString("/srv/arbeit"));
    QCOMPARE(n->Entry()->Exe()->FStartPar, QString("--hell"));
    // Unchecked, the folder goes.
    f.Open(n);
    QVERIFY(f.Props.Fields.StartDirSet);
    f.Props.SetStartDirChecked(false);
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    QCOMPARE(n->Entry()->Exe()->FStartPfad, QString());
}

// The extension dialog opens with the current extension "txt". Its answer gives the new extension,
// the program path and the parameters.
void TestEntryProperties::linkedProgramTakesTheExtensionsProgram() {
    TPropFixture f;
    TTreeNode* n = f.AddKind(artVerknuepftesProgramm, "Texte", "alt", "/usr/bin/", "txt");
    f.Open(n);
    QCOMPARE(f.Props.Fields.Art, QString("Verknüpftes Programm mit *.txt"));
    f.Ui.AnswerExt({"md", "/usr/local/bin/editor", "--neu"});
    QVERIFY(f.Props.BrowseSpez());
    QCOMPARE(f.Ui.ExtDialogs(), QStringList{"txt"});
    // The kind text follows the new extension before anything is stored.
    QCOMPARE(f.Props.Fields.Art, QString("Verknüpftes Programm mit *.md"));
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    const TStdEntry& e = *n->Entry();
    QCOMPARE(e.Art(), int(artVerknuepftesProgramm));
    QCOMPARE(e.SpezString(), QString("md"));
    // Store splits the chosen program path into the name "editor" and the folder
    // "/usr/local/bin/".
    QCOMPARE(e.Name(), QString("editor"));
    QCOMPARE(e.Path(), QString("/usr/local/bin/"));
    QCOMPARE(e.Exe()->FStartPar, QString("--neu"));
}

// Each kind's browse button opens a dialog with its own title. Only a document gets a file dialog;
// the other rows get a folder dialog.
void TestEntryProperties::browseDialogs_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("title");
    QTest::newRow("shell") << int(artPowershell) << "Pfad für Powershell festlegen";
    QTest::newRow("file manager") << int(artDateimanager) << "Pfad für Dateimanager festlegen";
    QTest::newRow("directory") << int(artVerzeichnis) << "Verzeichnis auswählen";
    QTest::newRow("document") << int(artDatei) << "Dokument oder Programm auswählen";
}

// The entry's folder, folder + "/weg/auch/", does not exist, so the file dialog starts at folder,
// the nearest folder that does exist.
void TestEntryProperties::browseDialogs() {
    QFETCH(int, art);
    QFETCH(QString, title);
    TPropFixture f;
    const QString folder = f.Env.Path();
    // A folder that is gone: the file dialog starts at the nearest one that exists.
    TTreeNode* n = f.AddKind(art, "X", "brief.txt", folder + "/weg/auch/");
    f.Open(n);
    if (art == artDatei) {
        const QString chosen = f.MakeFile("anderer.txt");
        f.Ui.AnswerFiles({chosen});
        QVERIFY(f.Props.BrowseSpez());
        const TFakeUi::TChooserDialog& d = f.Ui.FileDialogs().last();
        QCOMPARE(d.Title, title);
        QCOMPARE(d.StartDir, folder);
        QCOMPARE(d.FileName, QString("brief.txt"));
        // The filter is built from the extension of the current name "brief.txt", followed by an
        // entry for all files.
        QCOMPARE(d.Filter, QString("txt-Dateien (*.txt);;Alle Dateien (*)"));
        QCOMPARE(f.Props.Fields.Name, QString("anderer.txt"));
        // The chosen file is split into its name and its folder, and the folder gets a final "/".
        QCOMPARE(f.Props.Fields.Spez, folder + "/");
    } else {
        f.Ui.AnswerFolder("/srv/daten");
        QVERIFY(f.Props.BrowseSpez());
        QCOMPARE(f.Ui.FolderDialogs().last().Title, title);
        QCOMPARE(f.Props.Fields.Spez, QString("/srv/daten"));
    }
    QVERIFY(f.Props.Modified);
    // Cancelled: nothing changes.
    const TPropertyFields before = f.Props.Fields;
    // No answer is queued this time, and BrowseSpez returns false.
    QVERIFY(!f.Props.BrowseSpez());
    QCOMPARE(f.Props.Fields.Spez, before.Spez);
}

// The delete button is enabled only while an icon is set. BrowseIcon stores the answer as
// "path,index".
void TestEntryProperties::iconChosenAndCleared() {
    TPropFixture f;
    f.Open(f.Doc);
    QVERIFY(!f.Props.IconDeleteEnabled());
    f.Ui.AnswerIcon("/usr/share/icons/bild.ico,2");
    QVERIFY(f.Props.BrowseIcon());
    QVERIFY(f.Props.IconDeleteEnabled());
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    QCOMPARE(f.Doc->Entry()->IconName(), QString("/usr/share/icons/bild.ico,2"));
    // Storing also hands the new icon on under the entry's label "Doc".
    QVERIFY(f.Icons.SetIconCalls.contains("Doc"));

    f.Open(f.Doc);
    // Clearing the icon marks the dialog as changed by itself, and the next Store empties the icon
    // name.
    f.Props.ClearIcon();
    QVERIFY(f.Props.Modified);
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    QCOMPARE(f.Doc->Entry()->IconName(), QString());
}

// A directory and a file manager store their folder without a final slash, and doubled slashes are
// removed as well. "/" stays "/". A document's folder gets one final slash instead.
void TestEntryProperties::folderKeepsNoFinalSlash_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("directory") << int(artVerzeichnis) << "/srv/daten/"
                               << "/srv/daten";
    QTest::newRow("file manager") << int(artDateimanager) << "/srv/daten//"
                                  << "/srv/daten";
    QTest::newRow("root stays") << int(artVerzeichnis) << "/"
                                << "/";
    QTest::newRow("document gets one") << int(artDatei) << "/srv/daten"
                                       << "/srv/daten/";
}

void TestEntryProperties::folderKeepsNoFinalSlash() {
    QFETCH(int, art);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TPropFixture f;
    // Only the document is given a name, since it is the only kind here whose OK needs one.
    TTreeNode* n = f.AddKind(art, "X", art == artDatei ? "a.txt" : "", "/tmp");
    f.Open(n);
    f.Props.Fields.Spez = typed;
    f.Props.Modified = true;
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    QCOMPARE(n->Entry()->Path(), stored);
}

// For a link, the name holds the address and the folder field holds the prompt text. Storing with
// nothing changed returns Nothing.
void TestEntryProperties::unmodifiedStoresNothing() {
    TPropFixture f;
    TTreeNode* link = f.AddKind(artInternetlink, "Web", "https://example.org/", "Suchbegriff?");
    f.Open(link);
    QCOMPARE(f.Props.Fields.Name, QString("https://example.org/"));
    QCOMPARE(f.Props.Fields.Spez, QString("Suchbegriff?"));
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Nothing);
    QVERIFY(!f.Modified(f.L));
    // Stored again unchanged: the prompt text gets no "/".
    f.Props.Modified = true;
    QCOMPARE(f.Store(), TEntryProperties::TStoreResult::Stored);
    QCOMPARE(link->Entry()->Path(), QString("Suchbegriff?"));
    QVERIFY(!f.Modified(f.L));
}

// QTEST_GUILESS_MAIN runs the tests under QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestEntryProperties)
#include "tst_entryproperties.moc"
