/*
 * Tests TNoteBinding, which connects the tree selection to a note editor. Selecting a node loads
 * its entry's note into TFakeNoteEditor, and leaving the node writes edits back as RTF lines and
 * marks the list modified. The TBinding helper owns the environment, a fixture with list "L" and
 * document "a", the editor and the binding, so most tests only select and deselect. Further cases
 * cover read-only rules reported through OnEditableChanged, content the RTF model cannot hold,
 * explicit StoreNote calls, deleting the shown node, dark-mode colour swapping, notes replaced
 * while shown, and the NotesPaneSize arithmetic.
 */
#include "FakeNoteEditor.h"
#include "FakePlatform.h"
#include "TestEnv.h"

#include "entries/StdEntry.h"
#include "notes/NoteBinding.h"
#include "notes/NotesPaneSize.h"
#include "notes/RtfPlainText.h"
#include "notes/RtfReader.h"
#include "notes/RtfWriter.h"

#include <QtTest>

#include <memory>

namespace {

// Builds a one-paragraph document. Its first run "Text" has the given colour and its second run "
// auto" has none, so a swapped colour can be told apart from an untouched default.
TRtfDocument Colored(const TRtfColor& color) {
    TRtfDocument doc;
    TRtfParagraph p;
    TRtfCharFormat f;
    f.Color = color;
    p.Runs.append(TRtfRun{"Text", f});
    p.Runs.append(TRtfRun{" auto", {}});
    doc.Blocks.append(p);
    return doc;
}

// Serialises the document with TRtfWriter and splits it at newlines into the line list that
// entries take through InitLines and SetLines.
QStringList Lines(const TRtfDocument& doc) {
    return TRtfWriter::Write(doc).split(u'\n');
}

// Reads the modified flag of the list that owns the given list node.
bool Modified(TTreeNode* list) {
    return list->Entry()->Liste()->FModifiziert;
}

// A list "L" (writable unless told) with the document "a", the fake editor and the binding.
struct TBinding {
    // Members are built in declaration order. Env and F therefore exist before List is initialised
    // from F, and the binding is created last, after its entry is bound.
    explicit TBinding(bool writable = true, int art = 0) : List(F.AddList("L", writable)) {
        A = F.Nodes().AddChild(List, "a");
        E = F.Tree.BindEntry(A, "a", art, "", "", "", "");
        Binding = std::make_unique<TNoteBinding>(F.Nodes(), Editor);
    }
    void Select(TTreeNode* node) { F.Nodes().SetSelected(node); }
    bool Modified() const { return ::Modified(List); }

    TTestEnv Env;
    TTreeFixture F;
    TTreeNode* List;
    TTreeNode* A = nullptr;
    TStdEntry* E = nullptr;
    TFakeNoteEditor Editor;
    // Declared last, so it is destroyed first, before the editor and the fixture it holds
    // references to.
    std::unique_ptr<TNoteBinding> Binding;
};

} // namespace

class TestNoteBinding : public QObject {
    Q_OBJECT
private slots:
    void editedNoteIsStoredOnDeselect();
    void unchangedNoteLeavesListUnmodified();
    void foreignNoteKeptUntilEdited();
    void clearedNoteStoresNoLines();
    void readOnly_data();
    void readOnly();
    void readOnlyEditorStoresNothing();
    void storeNoteBeforeSearch();
    void deletedNodeIsForgotten();
    void noteChangedElsewhereIsShown_data();
    void noteChangedElsewhereIsShown();
    void colorSwap_data();
    void colorSwap();
    void paneSize_data();
    void paneSize();
};

void TestNoteBinding::editedNoteIsStoredOnDeselect() {
    TTestEnv env;
    TTreeFixture f;
    TTreeNode* list = f.AddList("L");
    TTreeNode* a = f.Nodes().AddChild(list, "a");
    TTreeNode* b = f.Nodes().AddChild(list, "b");
    f.Tree.BindEntry(a, "a", 0, "", "", "", "");
    TStdEntry* eb = f.Tree.BindEntry(b, "b", 0, "", "", "", "");
    const TRtfDocument noteB = Colored({255, 0, 0});
    eb->InitLines(Lines(noteB));
    TFakeNoteEditor editor;
    TNoteBinding binding(f.Nodes(), editor);
    // With nothing selected, the editor starts read-only.
    QVERIFY(editor.ReadOnly);

    f.Nodes().SetSelected(a);
    QVERIFY(!editor.ReadOnly);
    QVERIFY(editor.CaretAtStart);
    editor.Type("neu");
    // Selecting b stores the text typed into a, and only then shows b's note in the editor.
    f.Nodes().SetSelected(b);

    QCOMPARE(RtfPlainText(a->Entry()->NoteText()), QString("neu"));
    QVERIFY(Modified(list));
    QCOMPARE(editor.Doc, noteB);
    QCOMPARE(binding.Shown(), b);
}

void TestNoteBinding::unchangedNoteLeavesListUnmodified() {
    TBinding t;
    t.E->InitLines(Lines(Colored({0, 0, 0})));
    const QStringList before = t.E->Lines();
    t.Select(t.A);
    // A visit with no typing must leave the stored lines unchanged, clear the list's modified flag
    // and empty the editor.
    t.Select(nullptr);
    QCOMPARE(t.E->Lines(), before);
    QVERIFY(!t.Modified());
    QVERIFY(t.Editor.ReadOnly);
    QVERIFY(t.Editor.Doc.Blocks.isEmpty());
}

void TestNoteBinding::foreignNoteKeptUntilEdited() {
    TBinding t;
    // A picture the model does not hold (a metafile) must survive a visit.
    const QStringList foreign{"{\\rtf1\\ansi Bild: {\\pict\\wmetafile8 0100090000}\\par}"};
    t.E->InitLines(foreign);
    t.Select(t.A);
    // It could only be edited by losing the picture: it is shown and says why it is read-only.
    QVERIFY(t.Editor.ReadOnly);
    QCOMPARE(t.Editor.Notice, NoticeDroppedContent());
    t.Select(nullptr);
    QCOMPARE(t.E->Lines(), foreign);
    QVERIFY(!t.Modified());
    QVERIFY(t.Editor.Notice.isEmpty());

    // A plain-text note, edited, is stored in this editor's form.
    t.E->InitLines({"nur Text"});
    t.Select(t.A);
    QVERIFY(!t.Editor.ReadOnly);
    t.Editor.Type("!");
    t.Select(nullptr);
    QVERIFY(t.Modified());
    QVERIFY(TRtfReader::IsRtf(t.E->NoteText()));
    // The expected plain text puts the typed "!" on a line after the original text.
    QCOMPARE(RtfPlainText(t.E->NoteText()).trimmed(), QString("nur Text\n!"));
}

void TestNoteBinding::clearedNoteStoresNoLines() {
    TBinding t;
    t.E->InitLines(Lines(Colored({1, 2, 3})));
    t.Select(t.A);
    // Deleting every character leaves an empty paragraph behind.
    t.Editor.Doc = TRtfDocument{{TRtfParagraph{}}};
    t.Select(nullptr);
    // An editor that holds only an empty paragraph counts as no note. The entry loses its lines,
    // and because it had lines before, the list becomes modified.
    QVERIFY(t.E->Lines().isEmpty());
    QVERIFY(t.Modified());
}

void TestNoteBinding::readOnly_data() {
    QTest::addColumn<bool>("writable");
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("writable document") << true << 0 << false;
    QTest::newRow("list without write right") << false << 0 << true;
    // Kinds 202 and 203 make the editor read-only even in a writable list.
    QTest::newRow("file inside a directory entry") << true << 203 << true;
    QTest::newRow("folder inside a directory entry") << true << 202 << true;
}

void TestNoteBinding::readOnly() {
    QFETCH(bool, writable);
    QFETCH(int, art);
    QFETCH(bool, readOnly);
    TBinding t(writable, art);
    QList<bool> reported;
    // Collects every change of editability. The test reads only the last report, so selecting a
    // node has to report at least once.
    t.Binding->OnEditableChanged = [&](bool editable) { reported.append(editable); };
    t.Select(t.A);
    QCOMPARE(t.Editor.ReadOnly, readOnly);
    QCOMPARE(reported.last(), !readOnly);
    t.Select(nullptr);
    // Deselecting reports not editable in every row, whatever node was shown.
    QCOMPARE(reported.last(), false);
}

void TestNoteBinding::readOnlyEditorStoresNothing() {
    TBinding t(false);
    // The note is shown but read-only, so leaving the node must store nothing, not even an
    // unchanged rewrite.
    t.E->InitLines({"fremde Notiz"});
    t.Select(t.A);
    QVERIFY(t.Editor.ReadOnly);
    t.Select(nullptr);
    QCOMPARE(t.E->Lines(), QStringList{"fremde Notiz"});
    QVERIFY(!t.Modified());
}

void TestNoteBinding::storeNoteBeforeSearch() {
    TBinding t;
    t.Select(t.A);
    t.Editor.Type("Suchwort");
    // StoreNote returns true when it wrote something to the entry, and false when the editor holds
    // nothing newer than what the entry has.
    QVERIFY(t.Binding->StoreNote());
    QCOMPARE(RtfPlainText(t.E->NoteText()), QString("Suchwort"));
    // The editor keeps the note, and storing again finds nothing new.
    QVERIFY(!t.Editor.ReadOnly);
    QVERIFY(!t.Binding->StoreNote());
}

void TestNoteBinding::deletedNodeIsForgotten() {
    TBinding t;
    t.Select(t.A);
    t.Editor.Type("weg");
    // Once the shown node is deleted, the binding shows nothing and the editor turns read-only.
    // The text typed there has no entry left to go to.
    t.F.Nodes().Delete(t.A);
    QVERIFY(!t.Binding->Shown());
    QVERIFY(t.Editor.ReadOnly);
    t.Select(t.List);
    QCOMPARE(t.Binding->Shown(), t.List);
}

void TestNoteBinding::colorSwap_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<TRtfColor>("stored");
    QTest::addColumn<TRtfColor>("shown");
    // In dark mode black is shown as white, and in light mode white is shown as black. Every other
    // colour, white in dark mode included, is shown as stored.
    QTest::newRow("black in dark mode") << true << TRtfColor{0, 0, 0} << TRtfColor{255, 255, 255};
    QTest::newRow("white in light mode") << false << TRtfColor{255, 255, 255} << TRtfColor{0, 0, 0};
    QTest::newRow("white in dark mode") << true << TRtfColor{255, 255, 255} << TRtfColor{255, 255, 255};
    QTest::newRow("red in dark mode") << true << TRtfColor{255, 0, 0} << TRtfColor{255, 0, 0};
}

void TestNoteBinding::colorSwap() {
    QFETCH(bool, dark);
    QFETCH(TRtfColor, stored);
    QFETCH(TRtfColor, shown);
    TBinding t;
    t.E->InitLines(Lines(Colored(stored)));
    t.Binding->SetDarkMode(dark);
    t.Select(t.A);
    // Only the first run had a colour, and the second must still have none, so the swap never adds
    // a colour.
    const TRtfParagraph& p = std::get<TRtfParagraph>(t.Editor.Doc.Blocks.first());
    QCOMPARE(p.Runs.at(0).Format.Color, std::optional<TRtfColor>(shown));
    QVERIFY(!p.Runs.at(1).Format.Color);
    t.Select(nullptr);
    // The swap is for showing only: a note merely looked at is not rewritten.
    QVERIFY(!t.Modified());
}

void TestNoteBinding::paneSize_data() {
    QTest::addColumn<bool>("enlarge");
    QTest::addColumn<int>("tree");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("expected");
    // tree is the tree's size and total is the tree plus the notes pane, so the pane is total
    // minus tree, and expected is the new tree size. Enlarging from 400 of 600 gives 250, a pane
    // of 350, and from 120 it stops at the minimum of 50. Reducing a pane of 180 (tree 420) gives
    // 570, a pane of 30, and a pane of 30 stays as it is.
    QTest::newRow("enlarge") << true << 400 << 600 << 250;
    QTest::newRow("enlarge stops at the tree minimum") << true << 120 << 600 << 50;
    QTest::newRow("enlarge at the minimum") << true << 50 << 600 << 50;
    QTest::newRow("reduce a large pane") << false << 300 << 600 << 450;
    QTest::newRow("reduce a pane of 180") << false << 420 << 600 << 570;
    QTest::newRow("reduce a pane of 120 keeps 30") << false << 480 << 600 << 570;
    QTest::newRow("reduce a pane of 30") << false << 570 << 600 << 570;
}

void TestNoteBinding::paneSize() {
    QFETCH(bool, enlarge);
    QFETCH(int, tree);
    QFETCH(int, total);
    QFETCH(int, expected);
    QCOMPARE(enlarge ? NotesPaneSize::Enlarged(tree, total) : NotesPaneSize::Reduced(tree, total), expected);
}

void TestNoteBinding::noteChangedElsewhereIsShown_data() {
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("bracket"); // changed inside an update bracket, as a list read again
    QTest::newRow("only read") << false << false;
    QTest::newRow("only read, list read again") << false << true;
    QTest::newRow("edited here") << true << false;
    QTest::newRow("edited here, list read again") << true << true;
}

// The note being read changes in its entry (its list was read again): the editor shows the
// new note, unless it holds the user's own edits, which stay.
void TestNoteBinding::noteChangedElsewhereIsShown() {
    QFETCH(bool, typed);
    QFETCH(bool, bracket);
    TBinding b;
    b.E->InitLines(Lines(Colored({255, 0, 0})));
    b.Select(b.A);
    const int loads = b.Editor.Loads;
    if (typed)
        b.Editor.Type("eigene");
    const TRtfDocument edited = b.Editor.Doc;
    const TRtfDocument other = Colored({0, 0, 255});
    {
        // With bracket set, SetLines runs inside a TTreeUpdate that ends at the closing brace, so
        // the checks below see the state after the update has finished. A null pointer means there
        // is no bracket.
        std::unique_ptr<TTreeUpdate> update(bracket ? new TTreeUpdate(b.F.Nodes()) : nullptr);
        b.E->SetLines(Lines(other));
    }
    // Without typing, the editor loads the new note once. With the user's edits it keeps them and
    // does not load at all.
    QCOMPARE(b.Editor.Doc, typed ? edited : other);
    QCOMPARE(b.Editor.Loads, loads + (typed ? 0 : 1));
    // Nothing else changes the shown note: no second load.
    b.A->EntryChanged();
    QCOMPARE(b.Editor.Loads, loads + (typed ? 0 : 1));
}

QTEST_GUILESS_MAIN(TestNoteBinding)
#include "tst_notebinding.moc"
