// The entry buffer, the drop rules and paths as clipboard text.
#include "EditFixture.h"

#include "commands/ListPopUpMain.h"

#include <QtTest>

class TestEntryBuffer : public QObject {
    Q_OBJECT
private slots:
    void canDropNode_data();
    void canDropNode();
    void copyTwiceThenPasteBoth();
    void cutPastesIntoTheDocumentsParent();
    void copiedGroupBringsItsChildren();
    void copyIntoItsOwnGroupGetsAFreeLabel();
    void switchingModesStartsAfresh();
    void anyDeletionEmptiesTheBuffer();
    void pasteNeedsTheWriteRight();
    void copyPathAndName_data();
    void copyPathAndName();
    void pastePathAddsWhatTheClipboardNames_data();
    void pastePathAddsWhatTheClipboardNames();
};

void TestEntryBuffer::canDropNode_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("moving");
    QTest::addColumn<bool>("allowed");
    // Paths are korPath strings with "|" between levels. "L" is a writable list and "R" a
    // read-only one, each with the nodes the fixture names.
    QTest::newRow("document into a group") << "L|Doc"
                                           << "L|G" << true << true;
    QTest::newRow("onto itself") << "L|G"
                                 << "L|G" << true << false;
    QTest::newRow("into its own subtree") << "L|G"
                                          << "L|G|Inner" << false << false;
    QTest::newRow("onto its current parent") << "L|Doc"
                                             << "L" << true << false;
    QTest::newRow("a list root") << "R"
                                 << "L|G" << false << false;
    QTest::newRow("to a read-only list") << "L|Doc"
                                         << "R" << false << false;
    QTest::newRow("copy out of a read-only list") << "R|Fremd"
                                                  << "L|G" << false << true;
    QTest::newRow("move out of a read-only list") << "R|Fremd"
                                                  << "L|G" << true << false;
    // Dropping on a document drops into the document's parent, here the list "L", which is not
    // Inner's current parent "G".
    QTest::newRow("onto a document (its parent takes it)") << "L|G|Inner"
                                                           << "L|Doc" << true << true;
}

void TestEntryBuffer::canDropNode() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, moving);
    QFETCH(bool, allowed);
    TEditFixture f;
    QCOMPARE(f.Editing.CanDropNode(f.Find(source), f.Find(target), moving), allowed);
    // A selection passes only when every node does.
    QCOMPARE(f.Editing.CanDropSelection({f.Find(source), f.Doc}, f.Find(target), moving),
             allowed && f.Editing.CanDropNode(f.Doc, f.Find(target), moving));
    // An empty selection is refused whatever the target.
    QVERIFY(!f.Editing.CanDropSelection({}, f.Find(target), moving));
}

void TestEntryBuffer::copyTwiceThenPasteBoth() {
    TEditFixture f;
    TTreeNode* other = f.AddList("M");
    f.Editing.CutOrCopy({f.Doc}, false);
    f.Editing.CutOrCopy({f.Inner}, false);
    // Copying Doc a second time leaves the buffer at two nodes instead of adding a duplicate.
    f.Editing.CutOrCopy({f.Doc}, false); // never twice
    QCOMPARE(f.Editing.BufferedNodes().size(), 2);
    // Reset so that the final check shows copying and pasting left the source list unmarked.
    f.L->Entry()->Liste()->FModifiziert = false;
    // PasteBuffer returns the first pasted node, the copy of Doc, and selects it. The originals
    // stay in "L".
    TTreeNode* first = f.Editing.PasteBuffer(other);
    QVERIFY(first);
    QCOMPARE(first->Entry()->korPath(), QString("M|Doc"));
    QVERIFY(f.Find("M|Inner") && f.Find("L|Doc") && f.Find("L|G|Inner"));
    QCOMPARE(f.Nodes().Selected(), first);
    QVERIFY(f.Modified(other));
    QVERIFY(!f.Modified(f.L)); // copying leaves the source alone
    // The buffer is empty: a second paste does nothing.
    QVERIFY(!f.Editing.CanPasteBuffer(other));
    QVERIFY(!f.Editing.PasteBuffer(other));
}

void TestEntryBuffer::cutPastesIntoTheDocumentsParent() {
    TEditFixture f;
    TTreeNode* other = f.AddList("M");
    TTreeNode* group = f.Add(other, "Ablage", artGruppe);
    TTreeNode* doc = f.Add(group, "Brief", artDatei);
    // Cutting buffers G itself; pasting onto the document "Brief" places G in Brief's parent
    // "Ablage".
    f.Editing.CutOrCopy({f.G}, true);
    QVERIFY(f.Editing.BufferIsCut());
    // After a cut, the paste returns the original node, moved rather than copied.
    QCOMPARE(f.Editing.PasteBuffer(doc), f.G);
    QCOMPARE(f.Inner->Entry()->korPath(), QString("M|Ablage|G|Inner"));
    // Inner now lies under M, Ablage and G, at level 3. Both lists are marked modified, and the
    // receiving group is expanded.
    QCOMPARE(f.Inner->Level(), 3);
    QVERIFY(f.Modified(f.L));
    QVERIFY(f.Modified(other));
    QVERIFY(group->Expanded());
}

void TestEntryBuffer::copiedGroupBringsItsChildren() {
    TEditFixture f;
    const QString folder = f.Env.MakeDir("ordner");
    TTreeNode* dir = f.Nodes().AddChild(f.G, "Ordner");
    // A directory entry in G, with one shown file bound below it as artDateiImVerzeichnis.
    f.Tree.BindEntry(dir, "Ordner", artVerzeichnis, "", "", "", folder + "/");
    TTreeNode* shown = f.Nodes().AddChild(dir, "a.txt");
    f.Tree.BindEntry(shown, "a.txt", artDateiImVerzeichnis, "", "", "a.txt", folder + "/");
    TTreeNode* target = f.AddList("M");
    TTreeNode* copy = f.Editing.CopyNode(f.G, target);
    // The copy lands at index 0 of M. Its 2 children are the copies of "Inner" and "Ordner".
    QCOMPARE(copy->Index(), 0);
    QCOMPARE(copy->ChildCount(), 2);
    // A directory entry comes without the content shown below it.
    QCOMPARE(f.Find("M|G|Ordner")->ChildCount(), 0);
    QVERIFY(f.Find("M|G|Inner") != f.Inner);
}

void TestEntryBuffer::copyIntoItsOwnGroupGetsAFreeLabel() {
    TEditFixture f;
    // Inner is buffered for copying while its parent G stays the paste target below.
    f.Editing.CutOrCopy({f.Inner}, false);
    // Its own parent: refused by the rules, as a move there would be.
    QVERIFY(!f.Editing.CanPasteBuffer(f.G));
    // CopyNode bypasses the drop rules and copies into G beside the original. The copy gets the
    // first free label.
    QCOMPARE(f.Editing.CopyNode(f.Inner, f.G)->Text(), QString("Inner (1)"));
    // Moving a node next to a namesake renames it the same way.
    TTreeNode* twin = f.Add(f.L, "Inner", artNotiz);
    // Inner and "Inner (1)" already exist in G, so the moved twin takes "Inner (2)" as both label
    // and KurzInfo.
    QVERIFY(f.Editing.MoveNode(twin, f.G));
    QCOMPARE(twin->Text(), QString("Inner (2)"));
    QCOMPARE(twin->Entry()->KurzInfo(), QString("Inner (2)"));
}

void TestEntryBuffer::switchingModesStartsAfresh() {
    TEditFixture f;
    f.Editing.CutOrCopy({f.Doc}, true);
    // Copy after cut replaces the buffer, so only Inner remains and the mode is copy.
    f.Editing.CutOrCopy({f.Inner}, false);
    QCOMPARE(f.Editing.BufferedNodes(), QList<TTreeNode*>{f.Inner});
    QVERIFY(!f.Editing.BufferIsCut());
    // List roots and folder contents are never buffered.
    f.Editing.CutOrCopy({f.L}, false);
    // The list root is refused, and the buffer keeps Inner rather than being emptied.
    QCOMPARE(f.Editing.BufferedNodes().size(), 1);
}

void TestEntryBuffer::anyDeletionEmptiesTheBuffer() {
    TEditFixture f;
    TTreeNode* other = f.Add(f.L, "Anderes", artNotiz);
    f.Editing.CutOrCopy({f.Doc}, true);
    // The deleted node was never buffered, yet the buffer is emptied. The paste then does nothing,
    // and Doc stays in "L".
    f.Nodes().Delete(other);
    QVERIFY(f.Editing.BufferedNodes().isEmpty());
    QVERIFY(!f.Editing.PasteBuffer(f.G));
    QVERIFY(f.Find("L|Doc"));
}

void TestEntryBuffer::pasteNeedsTheWriteRight() {
    TEditFixture f;
    f.Editing.CutOrCopy({f.Doc}, false);
    // "Fremd" lies in the read-only list R, so the paste is refused with the missing-right
    // message. R keeps its single child.
    QVERIFY(!f.Editing.PasteBuffer(f.Fremd));
    QCOMPARE(f.Ui.Last().Instruction, QString("Fehlende Rechte"));
    QCOMPARE(f.R->ChildCount(), 1);
}

void TestEntryBuffer::copyPathAndName_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("nameOnly");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("document path") << int(artDatei) << "brief.odt"
                                   << "/srv/daten/" << false << "/srv/daten/brief.odt";
    QTest::newRow("document name") << int(artDatei) << "brief.odt"
                                   << "/srv/daten/" << true << "brief.odt";
    // A folder path loses its closing "/" when copied, except for the root folder, which would
    // otherwise become empty.
    QTest::newRow("folder without its closing slash") << int(artVerzeichnis) << ""
                                                      << "/srv/daten/" << false << "/srv/daten";
    QTest::newRow("the root folder stays") << int(artVerzeichnis) << ""
                                           << "/" << false << "/";
    QTest::newRow("group: clipboard kept") << int(artGruppe) << ""
                                           << "" << false << "vorher";
    QTest::newRow("note: clipboard kept") << int(artNotiz) << ""
                                          << "" << false << "vorher";
}

void TestEntryBuffer::copyPathAndName() {
    QFETCH(int, art);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(bool, nameOnly);
    QFETCH(QString, clipboard);
    TEditFixture f;
    TTreeNode* n = f.Nodes().AddChild(f.L, "X");
    f.Tree.BindEntry(n, "X", art, "", "", name, path);
    // Preset so the group and note rows can show that the clipboard was left untouched.
    f.Ui.Clipboard = "vorher";
    f.Editing.CopyPathToClipboard(n, nameOnly);
    QCOMPARE(f.Ui.Clipboard, clipboard);
}

void TestEntryBuffer::pastePathAddsWhatTheClipboardNames_data() {
    QTest::addColumn<QString>("clipboard"); // "@" stands for the test folder
    QTest::addColumn<QString>("added");     // korPath, empty for nothing
    QTest::addColumn<int>("art");
    // A file is added labelled without its extension. A folder is added as a directory entry. A
    // missing path, a bare name and an empty clipboard add nothing.
    QTest::newRow("file") << "@/brief.odt"
                          << "L|brief" << int(artDatei);
    QTest::newRow("folder") << "@/ablage"
                            << "L|ablage" << int(artVerzeichnis);
    QTest::newRow("missing") << "@/weg.odt"
                             << "" << 0;
    QTest::newRow("no path") << "brief.odt"
                             << "" << 0;
    QTest::newRow("empty") << ""
                           << "" << 0;
}

void TestEntryBuffer::pastePathAddsWhatTheClipboardNames() {
    QFETCH(QString, clipboard);
    QFETCH(QString, added);
    QFETCH(int, art);
    TEditFixture f;
    f.File("brief.odt");
    f.Env.MakeDir("ablage");
    // Replaces "@" with the test folder so the clipboard holds an absolute path.
    f.Ui.Clipboard = clipboard.replace("@", f.Env.Path());
    QCOMPARE(f.Editing.ClipboardHoldsPath(), !added.isEmpty());
    // Pasting on Doc adds beside it in the list "L", matching the expected korPath values.
    TTreeNode* n = f.Editing.NewEntry(Tag::PastePath, f.Doc);
    if (added.isEmpty()) {
        QVERIFY(!n);
        QVERIFY(!f.Modified(f.L));
        return;
    }
    QVERIFY(n);
    QCOMPARE(n->Entry()->korPath(), added);
    QCOMPARE(n->Entry()->Art(), art);
    // The new entry is opened in the in-place editor once, so its label can be changed at once.
    QCOMPARE(f.Ui.InplaceEdits, QList<TTreeNode*>{n});
}

QTEST_MAIN(TestEntryBuffer)
#include "tst_entrybuffer.moc"
