// New entries, renaming, deleting, moving and copying through the editing unit.
#include "EditFixture.h"

#include "commands/ListPopUpMain.h"
#include "editing/EntryEditing.h"
#include "entries/StdEntry.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestEntryEditing : public QObject {
    Q_OBJECT
private slots:
    void containerRule_data();
    void containerRule();
    void noWriteRightShowsWhyAndAddsNothing();
    void cancelledDialogsAddNothing_data();
    void cancelledDialogsAddNothing();
    void dialogsGetTheirTitles();
    void severalFilesLastOneEdited();
    void altAddsTheShortcutItself();
    void linkedProgramTakesItsParameters();
    void dropAddsWithoutEditor();
    void renameRules_data();
    void renameRules();
    void renamingAPathProgramLooksItUp();
    void noEditorWhereRenamingIsNotAllowed();
    void renameStoresTheNoteFirst();
    void deleteRules();
    void deleteRefusalIsSaidOnce();
    void moveMarksBothLists();
    void copyKeepsTheSourceAndIsUnique();
};

void TestEntryEditing::containerRule_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("added");
    // A new group goes into the target if it is a list root or a group, and otherwise into the
    // target's parent.
    QTest::newRow("list root") << "L"
                               << "L|Gruppe";
    QTest::newRow("group") << "L|G"
                           << "L|G|Gruppe";
    QTest::newRow("document: its parent") << "L|Doc"
                                          << "L|Gruppe";
    QTest::newRow("entry in a group") << "L|G|Inner"
                                      << "L|G|Gruppe";
}

void TestEntryEditing::containerRule() {
    QFETCH(QString, target);
    QFETCH(QString, added);
    TEditFixture f;
    // The new group is labelled "Gruppe". It is selected and opened in the in-place editor, and
    // only the list that receives it is marked modified.
    TTreeNode* n = f.Editing.NewEntry(Tag::NeueGruppe, f.Find(target));
    QVERIFY(n);
    QCOMPARE(n->Entry()->korPath(), added);
    QCOMPARE(f.Nodes().Selected(), n);
    QCOMPARE(f.Ui.InplaceEdits, QList<TTreeNode*>{n});
    QVERIFY(f.Modified(f.L));
    QVERIFY(!f.Modified(f.R));
    // The second group beside it gets a free label.
    QCOMPARE(f.Editing.NewEntry(Tag::NeueGruppe, f.Find(target))->Text(), QString("Gruppe (1)"));
}

void TestEntryEditing::noWriteRightShowsWhyAndAddsNothing() {
    TEditFixture f;
    const int before = f.Nodes().Count();
    // A file answer is queued but never asked for, since the write right is checked before any
    // dialog opens.
    f.Ui.AnswerFiles({f.File("a.txt")});
    QVERIFY(!f.Editing.NewEntry(Tag::NeuesDoc, f.Fremd));
    QCOMPARE(f.Nodes().Count(), before);
    QCOMPARE(f.Ui.Count(), 1);
    QCOMPARE(f.Ui.Last().Instruction, QString("Fehlende Rechte"));
    QCOMPARE(f.Ui.Last().Text, QString("Für diesen Eintrag haben\r\nSie keine Schreibrechte"));
    // No dialog was opened first.
    QVERIFY(f.Ui.FileDialogs().isEmpty());
    QVERIFY(!f.Modified(f.R));
}

void TestEntryEditing::cancelledDialogsAddNothing_data() {
    QTest::addColumn<int>("tag");
    // The fake UI has no answer queued, so each dialog reads as cancelled.
    QTest::newRow("document") << int(Tag::NeuesDoc);
    QTest::newRow("directory") << int(Tag::NeuDir);
    QTest::newRow("file manager") << int(Tag::NeuDM);
    QTest::newRow("shell") << int(Tag::NeuDOS);
    QTest::newRow("linked program") << int(Tag::NeuPGM);
}

void TestEntryEditing::cancelledDialogsAddNothing() {
    QFETCH(int, tag);
    TEditFixture f;
    const int before = f.Nodes().Count();
    QVERIFY(!f.Editing.NewEntry(tag, f.L));
    QCOMPARE(f.Nodes().Count(), before);
    QVERIFY(!f.Modified(f.L));
    QVERIFY(f.Ui.InplaceEdits.isEmpty());
}

void TestEntryEditing::dialogsGetTheirTitles() {
    TEditFixture f;
    f.UserPar.FDocumentPfad = "/srv/daten/";
    f.UserPar.FDocumentName = "plan.pdf";
    // Each of the three opens a folder dialog, in this order, all starting in FDocumentPfad.
    for (const int tag : {Tag::NeuDOS, Tag::NeuDM, Tag::NeuDir})
        f.Editing.NewEntry(tag, f.L);
    f.Editing.NewEntry(Tag::NeuesDoc, f.L);
    QStringList titles;
    for (const TFakeUi::TChooserDialog& d : f.Ui.FolderDialogs()) {
        titles << d.Title;
        QCOMPARE(d.StartDir, QString("/srv/daten/"));
    }
    QCOMPARE(titles, (QStringList{"Pfad für Powershell festlegen", "Pfad für Dateimanager festlegen",
                                  "Verzeichnis auswählen"}));
    // The document dialog starts in FDocumentPfad with FDocumentName preselected and a filter for
    // all files.
    QCOMPARE(f.Ui.FileDialogs().size(), 1);
    const TFakeUi::TChooserDialog& file = f.Ui.FileDialogs().first();
    QCOMPARE(file.Title, QString("Dokument oder Programm auswählen"));
    QCOMPARE(file.StartDir, QString("/srv/daten/"));
    QCOMPARE(file.FileName, QString("plan.pdf"));
    QCOMPARE(file.Filter, QString("Alle Dateien (*)"));
}

void TestEntryEditing::severalFilesLastOneEdited() {
    TEditFixture f;
    // Three files chosen at once are each added beside Doc in "L", labelled without extension.
    f.Ui.AnswerFiles({f.File("a.txt"), f.File("b.txt"), f.File("c.txt")});
    // Only the last added entry is returned, selected and opened for editing.
    TTreeNode* last = f.Editing.NewEntry(Tag::NeuesDoc, f.Doc);
    QVERIFY(last);
    QCOMPARE(last->Text(), QString("c"));
    for (const char* label : {"L|a", "L|b", "L|c"})
        QVERIFY2(f.Find(label), label);
    QCOMPARE(f.Nodes().Selected(), last);
    QCOMPARE(f.Ui.InplaceEdits, QList<TTreeNode*>{last});
    // The next dialog starts where this one ended.
    QCOMPARE(f.UserPar.FDocumentPfad, f.Env.Path() + "/");
    QCOMPARE(f.UserPar.FDocumentName, QString("c.txt"));
}

void TestEntryEditing::altAddsTheShortcutItself() {
    TEditFixture f;
    const QString target = f.File("ziel.txt");
    const QString link = f.File("Verknüpfung.desktop");
    TLinkInfo info;
    info.FullPathAndNameOfFileToExecute = target;
    f.Platform.Shortcuts.insert(link, info);

    // With the second argument false, the shortcut is resolved. The label comes from the shortcut
    // file's base name, and Name comes from the target.
    f.Ui.AnswerFiles({link}, false);
    TTreeNode* resolved = f.Editing.NewEntry(Tag::NeuesDoc, f.L);
    QCOMPARE(resolved->Text(), QString("Verknüpfung"));
    QCOMPARE(resolved->Entry()->Name(), QString("ziel.txt"));

    // With the second argument true, the shortcut file itself becomes a document entry.
    f.Ui.AnswerFiles({link}, true);
    TTreeNode* itself = f.Editing.NewEntry(Tag::NeuesDoc, f.L);
    QCOMPARE(itself->Entry()->Name(), QString("Verknüpfung.desktop"));
    QCOMPARE(itself->Entry()->Art(), int(artDatei));
}

void TestEntryEditing::linkedProgramTakesItsParameters() {
    TEditFixture f;
    // The answer gives extension, program and parameters. One extension dialog is opened, given an
    // empty string.
    f.Ui.AnswerExt({"odt", "/usr/bin/writer", "--norestore"});
    TTreeNode* n = f.Editing.NewEntry(Tag::NeuPGM, f.L);
    QVERIFY(n);
    QCOMPARE(f.Ui.ExtDialogs(), QStringList{QString()});
    const TStdEntry& e = *n->Entry();
    QCOMPARE(e.Art(), int(artVerknuepftesProgramm));
    QCOMPARE(e.SpezString(), QString("odt"));
    // The program path is split: the file name becomes Name, and the folder with a trailing "/"
    // becomes Path.
    QCOMPARE(e.Name(), QString("writer"));
    QCOMPARE(e.Path(), QString("/usr/bin/"));
    QCOMPARE(e.Exe()->FStartPar, QString("--norestore"));

    // Given only the extension (as korctl gives it), the lookup fills program and parameters.
    f.Assoc.Table.insert("pdf", {"/usr/bin/okular", "%U"});
    TNewEntrySource source;
    source.Ext = "pdf";
    TTreeNode* looked = f.Editing.AddNewEntry(Tag::NeuPGM, f.L, source);
    QCOMPARE(looked->Entry()->Name(), QString("okular"));
    QCOMPARE(looked->Entry()->Exe()->FStartPar, QString("%U"));
    // An extension missing from the association table adds nothing.
    source.Ext = "unbekannt";
    QVERIFY(!f.Editing.AddNewEntry(Tag::NeuPGM, f.L, source));
}

void TestEntryEditing::dropAddsWithoutEditor() {
    TEditFixture f;
    TNewEntrySource source;
    // A drop of nothing adds nothing and marks nothing.
    QVERIFY(!f.Editing.AddNewEntry(Tag::Drop, f.G, source));
    QVERIFY(!f.Modified(f.L));
    // One file and one folder are dropped on G. Each becomes its own entry in G, a document and a
    // directory entry.
    source.Paths = {f.File("a.txt"), f.Env.MakeDir("Ordner")};
    TTreeNode* n = f.Editing.AddNewEntry(Tag::Drop, f.G, source);
    QVERIFY(n);
    QCOMPARE(f.Find("L|G|a")->Entry()->Art(), int(artDatei));
    QCOMPARE(f.Find("L|G|Ordner")->Entry()->Art(), int(artVerzeichnis));
    // Dropped entries are added without opening the in-place editor.
    QVERIFY(f.Ui.InplaceEdits.isEmpty());
}

void TestEntryEditing::renameRules_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");   // the label afterwards
    QTest::addColumn<QString>("message"); // the error shown, empty for none
    QTest::addColumn<bool>("modified");
    QTest::newRow("new label") << "Brief"
                               << "Brief"
                               << "" << true;
    QTest::newRow("trimmed") << "  Brief\t"
                             << "Brief"
                             << "" << true;
    QTest::newRow("unchanged") << "Doc"
                               << "Doc"
                               << "" << false;
    QTest::newRow("unchanged with blanks") << " Doc "
                                           << "Doc"
                                           << "" << false;
    // Comparison is exact, so a change of letter case counts as a new label and marks the list.
    QTest::newRow("other letter case") << "doc"
                                       << "doc"
                                       << "" << true;
    // A bar or line break turns into a blank before any other check.
    QTest::newRow("bar becomes blank") << "a|b"
                                       << "a b"
                                       << "" << true;
    QTest::newRow("line break becomes blank") << "a\nb"
                                              << "a b"
                                              << "" << true;
    QTest::newRow("sibling's label") << "G"
                                     << "Doc"
                                     << "Die Bezeichnung G\r\n ist schon vergeben!" << false;
    // The bar becomes a blank first, so the label collides with the sibling "Neue Gruppe" added in
    // the test.
    QTest::newRow("taken once the bar is a blank")
        << "Neue|Gruppe"
        << "Doc"
        << "Die Bezeichnung Neue Gruppe\r\n ist schon vergeben!" << false;
    // A label of only blanks trims to empty and is refused, keeping the old label.
    QTest::newRow("blanks only") << "   "
                                 << "Doc"
                                 << "Die Bezeichnung kann nicht gelöscht werden!" << false;
}

void TestEntryEditing::renameRules() {
    QFETCH(QString, typed);
    QFETCH(QString, label);
    QFETCH(QString, message);
    QFETCH(bool, modified);
    TEditFixture f;
    // The sibling that the "taken" row collides with. The flag is reset afterwards so Add does not
    // count as a rename.
    f.Add(f.L, "Neue Gruppe", artGruppe);
    f.L->Entry()->Liste()->FModifiziert = false;
    f.Editing.EndEditItem(f.Doc, typed);
    QCOMPARE(f.Doc->Text(), label);
    QCOMPARE(f.Doc->Entry()->KurzInfo(), label);
    QCOMPARE(f.Modified(f.L), modified);
    if (message.isEmpty()) {
        QCOMPARE(f.Ui.Count(), 0);
    } else {
        QCOMPARE(f.Ui.Count(), 1);
        QCOMPARE(f.Ui.Last().Instruction, QString("Fehler beim Umbenennen"));
        QCOMPARE(f.Ui.Last().Text, message);
    }
}

void TestEntryEditing::renamingAPathProgramLooksItUp() {
    TEditFixture f;
    // A new PATH program starts labelled "Programm", with that Name and PathSave off.
    TTreeNode* n = f.Editing.NewEntry(Tag::NeuPathVar, f.L);
    QCOMPARE(n->Text(), QString("Programm"));
    QCOMPARE(n->Entry()->Name(), QString("Programm"));
    QVERIFY(!n->Entry()->PathSave());
    // A program in a folder on the PATH.
    const QString bin = f.Env.MakeDir("bin");
    QFile tool(bin + "/werkzeug");
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
    tool.close();
    const QByteArray path = qgetenv("PATH");
    // The guard restores PATH even when a failed check leaves the test early.
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    qputenv("PATH", bin.toLocal8Bit());
    // Renaming looks the name up on PATH, here only the test's "bin" folder. The folder found is
    // stored with a trailing "/".
    f.Editing.EndEditItem(n, "werkzeug");
    QCOMPARE(n->Entry()->Name(), QString("werkzeug"));
    QCOMPARE(n->Entry()->Path(), bin + "/");
    // A name the PATH does not know leaves the folder empty.
    TTreeNode* other = f.Editing.NewEntry(Tag::NeuPathVar, f.L);
    f.Editing.EndEditItem(other, "gibtsnicht");
    QCOMPARE(other->Entry()->Name(), QString("gibtsnicht"));
    QVERIFY(other->Entry()->Path().isEmpty());
}

void TestEntryEditing::noEditorWhereRenamingIsNotAllowed() {
    TEditFixture f;
    // In-place editing needs a non-root entry, the write right, and no drag in progress.
    QVERIFY(f.Editing.CanEditInPlace(f.Doc));
    QVERIFY(!f.Editing.CanEditInPlace(f.L));     // a list root
    QVERIFY(!f.Editing.CanEditInPlace(f.Fremd)); // no write right
    f.Editing.SetDragging(true);
    QVERIFY(!f.Editing.CanEditInPlace(f.Doc));
    f.Editing.SetDragging(false);

    // F2 on a list root: no editor; on the root of a read-only list the reason is shown.
    f.Editing.StartRename(f.L);
    QCOMPARE(f.Ui.Count(), 0);
    f.Editing.StartRename(f.R);
    QCOMPARE(f.Ui.Last().Text, QString("Eintrag kann nicht\r\neditiert werden!"));
    f.Editing.StartRename(f.Fremd);
    QCOMPARE(f.Ui.Last().Instruction, QString("Fehlende Rechte"));
    QVERIFY(f.Ui.InplaceEdits.isEmpty());
    // Nor through ListeEdited, which the properties dialog uses.
    QVERIFY(!f.Editing.ListeEdited(f.Fremd, "Neu"));
    QCOMPARE(f.Fremd->Text(), QString("Fremd"));
    // A taken label is refused without a message, unlike EndEditItem.
    QVERIFY(!f.Editing.ListeEdited(f.Doc, "G")); // taken: silently not applied
    QCOMPARE(f.Doc->Text(), QString("Doc"));
}

void TestEntryEditing::renameStoresTheNoteFirst() {
    // Records the calls the editing unit makes on its view, in order.
    struct TView : TEntryEditing::IView {
        QStringList Log;
        void StoreNote() override { Log << "store"; }
        void EntryRenamed(TTreeNode* n) override { Log << "renamed " + n->Text(); }
    } view;
    TEditFixture f;
    TEntryEditing editing({f.Tree, f.Ui, f.Assoc, nullptr, {}}, &view);
    // The note is stored before the editor opens.
    editing.StartRename(f.Doc);
    QCOMPARE(view.Log, QStringList{"store"});
    QCOMPARE(f.Ui.InplaceEdits, QList<TTreeNode*>{f.Doc});
    // EntryRenamed sees the node already carrying its new label.
    editing.EndEditItem(f.Doc, "Brief");
    QCOMPARE(view.Log, (QStringList{"store", "renamed Brief"}));
    editing.EndEditItem(f.Doc, "Brief");
    QCOMPARE(view.Log.size(), 2); // unchanged: nothing happens
}

void TestEntryEditing::deleteRules() {
    TEditFixture f;
    int hooked = 0;
    // The hook runs once for every node removed, including nodes below a deleted group.
    f.Nodes().AddDeletionHook([&](TTreeNode&) { ++hooked; });
    const QString file = f.File("bleibt.txt");
    TTreeNode* onDisk = f.Tree.AddFileEntry(f.L, file);
    f.L->Entry()->Liste()->FModifiziert = false;

    // A list root stays.
    QCOMPARE(f.Editing.DeleteEntries({f.L}), 0);
    QVERIFY(f.Find("L"));
    QVERIFY(!f.Modified(f.L));
    // A group goes with everything below it; files on disk stay.
    QCOMPARE(f.Editing.DeleteEntries({f.G, f.Inner, onDisk}), 2);
    QVERIFY(!f.Find("L|G"));
    QCOMPARE(hooked, 3);
    QVERIFY(QFile::exists(file));
    QVERIFY(f.Modified(f.L));
    QCOMPARE(f.Ui.Count(), 0);
}

void TestEntryEditing::deleteRefusalIsSaidOnce() {
    TEditFixture f;
    TTreeNode* second = f.Add(f.R, "Zweite", artNotiz);
    // Both entries of the read-only list are refused with a single message, while Doc from the
    // writable list is still deleted.
    QCOMPARE(f.Editing.DeleteEntries({f.Fremd, second, f.Doc}), 1);
    QVERIFY(f.Find("R|Fremd") && f.Find("R|Zweite"));
    QVERIFY(!f.Find("L|Doc"));
    QCOMPARE(f.Ui.Count(), 1);
    QCOMPARE(f.Ui.Last().Instruction, QString("Fehlende Rechte"));
    QVERIFY(!f.Modified(f.R));
}

void TestEntryEditing::moveMarksBothLists() {
    TEditFixture f;
    TTreeNode* other = f.AddList("M");
    QVERIFY(f.Editing.MoveNode(f.G, other));
    QCOMPARE(f.Inner->Entry()->korPath(), QString("M|G|Inner"));
    // Inner lies under M and G, at level 2, and both lists are marked modified.
    QCOMPARE(f.Inner->Level(), 2);
    QVERIFY(f.Modified(f.L));
    QVERIFY(f.Modified(other));
    QVERIFY(!f.Editing.MoveNode(f.G, f.Inner)); // into its own subtree
}

void TestEntryEditing::copyKeepsTheSourceAndIsUnique() {
    TEditFixture f;
    // The note text is set so the copy can be checked for carrying the same lines.
    f.Inner->Entry()->SetLines({"{\\rtf1 Notiz}"});
    f.L->Entry()->Liste()->FModifiziert = false;
    // Copying G into its own list needs a free label, "G (1)". The copied Inner is a new node with
    // the same lines, and the original group stays.
    TTreeNode* copy = f.Editing.CopyNode(f.G, f.L);
    QVERIFY(copy);
    QCOMPARE(copy->Text(), QString("G (1)"));
    QCOMPARE(copy->Entry()->KurzInfo(), QString("G (1)"));
    TTreeNode* inner = f.Find("L|G (1)|Inner");
    QVERIFY(inner && inner != f.Inner);
    QCOMPARE(inner->Entry()->Lines(), f.Inner->Entry()->Lines());
    QVERIFY(f.Find("L|G|Inner"));
    QVERIFY(f.Modified(f.L));
}

QTEST_MAIN(TestEntryEditing)
#include "tst_entryediting.moc"
