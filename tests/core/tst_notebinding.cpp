#include "FakePlatform.h"
#include "TestEnv.h"

#include "entries/StdEntry.h"
#include "notes/NoteBinding.h"
#include "notes/NotesPaneSize.h"
#include "notes/RtfPlainText.h"
#include "notes/RtfReader.h"
#include "notes/RtfWriter.h"

#include <QtTest>

namespace {

// Holds the document as the widget would; "typing" replaces it.
class TFakeEditor : public INoteEditor {
public:
    void LoadDocument(const TRtfDocument& doc) override {
        Doc = Loaded = doc;
        ++Loads;
    }
    TRtfDocument Document() const override { return Doc; }
    void Clear() override { Doc = Loaded = {}; }
    bool IsModified() const override { return !(Doc == Loaded); }
    bool IsReadOnly() const override { return ReadOnly; }
    void SetReadOnly(bool value) override { ReadOnly = value; }
    void MoveCaretToStart() override { CaretAtStart = true; }
    void SetNotice(const QString& text) override { Notice = text; }

    void Type(const QString& text) {
        TRtfParagraph p;
        p.Runs.append(TRtfRun{text, {}});
        Doc.Blocks.append(p);
    }

    TRtfDocument Doc;
    TRtfDocument Loaded;
    bool ReadOnly = false;
    bool CaretAtStart = false;
    QString Notice;
    int Loads = 0;
};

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

QStringList Lines(const TRtfDocument& doc) {
    return TRtfWriter::Write(doc).split(u'\n');
}

bool Modified(TTreeNode* list) {
    return list->Entry()->Liste()->FModifiziert;
}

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
    eb->SetLines(Lines(noteB));
    TFakeEditor editor;
    TNoteBinding binding(f.Nodes(), editor);
    QVERIFY(editor.ReadOnly);

    f.Nodes().SetSelected(a);
    QVERIFY(!editor.ReadOnly);
    QVERIFY(editor.CaretAtStart);
    editor.Type("neu");
    f.Nodes().SetSelected(b);

    QCOMPARE(RtfPlainText(a->Entry()->NoteText()), QString("neu"));
    QVERIFY(Modified(list));
    QCOMPARE(editor.Doc, noteB);
    QCOMPARE(binding.Shown(), b);
}

void TestNoteBinding::unchangedNoteLeavesListUnmodified() {
    TTestEnv env;
    TTreeFixture f;
    TTreeNode* list = f.AddList("L");
    TTreeNode* a = f.Nodes().AddChild(list, "a");
    TStdEntry* e = f.Tree.BindEntry(a, "a", 0, "", "", "", "");
    e->SetLines(Lines(Colored({0, 0, 0})));
    const QStringList before = e->Lines();
    TFakeEditor editor;
    TNoteBinding binding(f.Nodes(), editor);
    f.Nodes().SetSelected(a);
    f.Nodes().SetSelected(nullptr);
    QCOMPARE(e->Lines(), before);
    QVERIFY(!Modified(list));
    QVERIFY(editor.ReadOnly);
    QVERIFY(editor.Doc.Blocks.isEmpty());
}

void TestNoteBinding::foreignNoteKeptUntilEdited() {
    TTestEnv env;
    TTreeFixture f;
    TTreeNode* list = f.AddList("L");
    TTreeNode* a = f.Nodes().AddChild(list, "a");
    TStdEntry* e = f.Tree.BindEntry(a, "a", 0, "", "", "", "");
    // A picture the model does not hold must survive a visit.
    const QStringList foreign{"{\\rtf1\\ansi Bild: {\\pict\\pngblip 89504e47}\\par}"};
    e->SetLines(foreign);
    TFakeEditor editor;
    TNoteBinding binding(f.Nodes(), editor);
    f.Nodes().SetSelected(a);
    // It could only be edited by losing the picture: it is shown and says why it is read-only.
    QVERIFY(editor.ReadOnly);
    QCOMPARE(editor.Notice, NoticeDroppedContent());
    f.Nodes().SetSelected(nullptr);
    QCOMPARE(e->Lines(), foreign);
    QVERIFY(!Modified(list));
    QVERIFY(editor.Notice.isEmpty());

    // A plain-text note, edited, is stored in this editor's form.
    e->SetLines({"nur Text"});
    f.Nodes().SetSelected(a);
    QVERIFY(!editor.ReadOnly);
    editor.Type("!");
    f.Nodes().SetSelected(nullptr);
    QVERIFY(Modified(list));
    QVERIFY(TRtfReader::IsRtf(e->NoteText()));
    QCOMPARE(RtfPlainText(e->NoteText()).trimmed(), QString("nur Text\n!"));
}

void TestNoteBinding::clearedNoteStoresNoLines() {
    TTestEnv env;
    TTreeFixture f;
    TTreeNode* list = f.AddList("L");
    TTreeNode* a = f.Nodes().AddChild(list, "a");
    TStdEntry* e = f.Tree.BindEntry(a, "a", 0, "", "", "", "");
    e->SetLines(Lines(Colored({1, 2, 3})));
    TFakeEditor editor;
    TNoteBinding binding(f.Nodes(), editor);
    f.Nodes().SetSelected(a);
    // Deleting every character leaves an empty paragraph behind.
    editor.Doc = TRtfDocument{{TRtfParagraph{}}};
    f.Nodes().SetSelected(nullptr);
    QVERIFY(e->Lines().isEmpty());
    QVERIFY(Modified(list));
}

void TestNoteBinding::readOnly_data() {
    QTest::addColumn<bool>("writable");
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("writable document") << true << 0 << false;
    QTest::newRow("list without write right") << false << 0 << true;
    QTest::newRow("file inside a directory entry") << true << 203 << true;
    QTest::newRow("folder inside a directory entry") << true << 202 << true;
}

void TestNoteBinding::readOnly() {
    QFETCH(bool, writable);
    QFETCH(int, art);
    QFETCH(bool, readOnly);
    TTestEnv env;
    TTreeFixture f;
    TTreeNode* list = f.AddList("L", writable);
    TTreeNode* a = f.Nodes().AddChild(list, "a");
    f.Tree.BindEntry(a, "a", art, "", "", "", "");
    TFakeEditor editor;
    TNoteBinding binding(f.Nodes(), editor);
    QList<bool> reported;
    binding.OnEditableChanged = [&](bool editable) { reported.append(editable); };
    f.Nodes().SetSelected(a);
    QCOMPARE(editor.ReadOnly, readOnly);
    QCOMPARE(reported.last(), !readOnly);
    f.Nodes().SetSelected(nullptr);
    QCOMPARE(reported.last(), false);
}

void TestNoteBinding::readOnlyEditorStoresNothing() {
    TTestEnv env;
    TTreeFixture f;
    TTreeNode* list = f.AddList("L", false);
    TTreeNode* a = f.Nodes().AddChild(list, "a");
    TStdEntry* e = f.Tree.BindEntry(a, "a", 0, "", "", "", "");
    e->SetLines({"fremde Notiz"});
    TFakeEditor editor;
    TNoteBinding binding(f.Nodes(), editor);
    f.Nodes().SetSelected(a);
    QVERIFY(editor.ReadOnly);
    f.Nodes().SetSelected(nullptr);
    QCOMPARE(e->Lines(), QStringList{"fremde Notiz"});
    QVERIFY(!Modified(list));
}

void TestNoteBinding::storeNoteBeforeSearch() {
    TTestEnv env;
    TTreeFixture f;
    TTreeNode* list = f.AddList("L");
    TTreeNode* a = f.Nodes().AddChild(list, "a");
    TStdEntry* e = f.Tree.BindEntry(a, "a", 0, "", "", "", "");
    TFakeEditor editor;
    TNoteBinding binding(f.Nodes(), editor);
    f.Nodes().SetSelected(a);
    editor.Type("Suchwort");
    QVERIFY(binding.StoreNote());
    QCOMPARE(RtfPlainText(e->NoteText()), QString("Suchwort"));
    // The editor keeps the note, and storing again finds nothing new.
    QVERIFY(!editor.ReadOnly);
    QVERIFY(!binding.StoreNote());
}

void TestNoteBinding::deletedNodeIsForgotten() {
    TTestEnv env;
    TTreeFixture f;
    TTreeNode* list = f.AddList("L");
    TTreeNode* a = f.Nodes().AddChild(list, "a");
    f.Tree.BindEntry(a, "a", 0, "", "", "", "");
    TFakeEditor editor;
    TNoteBinding binding(f.Nodes(), editor);
    f.Nodes().SetSelected(a);
    editor.Type("weg");
    f.Nodes().Delete(a);
    QVERIFY(!binding.Shown());
    QVERIFY(editor.ReadOnly);
    f.Nodes().SetSelected(list);
    QCOMPARE(binding.Shown(), list);
}

void TestNoteBinding::colorSwap_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<TRtfColor>("stored");
    QTest::addColumn<TRtfColor>("shown");
    QTest::newRow("black in dark mode") << true << TRtfColor{0, 0, 0} << TRtfColor{255, 255, 255};
    QTest::newRow("white in light mode") << false << TRtfColor{255, 255, 255} << TRtfColor{0, 0, 0};
    QTest::newRow("white in dark mode") << true << TRtfColor{255, 255, 255} << TRtfColor{255, 255, 255};
    QTest::newRow("red in dark mode") << true << TRtfColor{255, 0, 0} << TRtfColor{255, 0, 0};
}

void TestNoteBinding::colorSwap() {
    QFETCH(bool, dark);
    QFETCH(TRtfColor, stored);
    QFETCH(TRtfColor, shown);
    TTestEnv env;
    TTreeFixture f;
    TTreeNode* list = f.AddList("L");
    TTreeNode* a = f.Nodes().AddChild(list, "a");
    TStdEntry* e = f.Tree.BindEntry(a, "a", 0, "", "", "", "");
    e->SetLines(Lines(Colored(stored)));
    TFakeEditor editor;
    TNoteBinding binding(f.Nodes(), editor);
    binding.SetDarkMode(dark);
    f.Nodes().SetSelected(a);
    const TRtfParagraph& p = std::get<TRtfParagraph>(editor.Doc.Blocks.first());
    QCOMPARE(p.Runs.at(0).Format.Color, std::optional<TRtfColor>(shown));
    QVERIFY(!p.Runs.at(1).Format.Color);
    f.Nodes().SetSelected(nullptr);
    // The swap is for showing only: a note merely looked at is not rewritten.
    QVERIFY(!Modified(list));
}

void TestNoteBinding::paneSize_data() {
    QTest::addColumn<bool>("enlarge");
    QTest::addColumn<int>("tree");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("expected");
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

QTEST_GUILESS_MAIN(TestNoteBinding)
#include "tst_notebinding.moc"
