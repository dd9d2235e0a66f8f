/*
 * Tests the notes pane on its own, on a small tree with one list L and two entries, without the
 * main window. Selecting a node loads its note into the TStdMemo; selecting another node or none
 * stores the memo back into the entry's lines, and the list is marked modified only when the
 * stored text differs. The pane's TPluginRichEditPopUp carries the editing commands, table, date,
 * bold, standard font, toolbar and print, which the tests reach through its named actions or
 * direct calls, while TSettingsHooks ties the pane to stored settings. The last test drives the
 * pane's size buttons on a bare QSplitter.
 */
#include "FakePlatform.h"
#include "TestEnv.h"

#include "entries/StdEntry.h"
#include "notes/NoteBinding.h"
#include "notes/NotesPane.h"
#include "notes/PluginRichEditPopUp.h"
#include "notes/RtfPlainText.h"
#include "notes/RtfReader.h"
#include "notes/StdMemo.h"
#include "notes/frmInsertTable.h"
#include "settings/SettingsValues.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QSpinBox>
#include <QSplitter>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

// Builds a document of one paragraph with one run; the color stays unset unless given, and
// NoteLines turns the result into an entry's stored lines.
TRtfDocument OneRun(const QString& text, std::optional<TRtfColor> color = std::nullopt) {
    TRtfParagraph p;
    TRtfCharFormat f;
    f.Color = color;
    p.Runs.append(TRtfRun{text, f});
    return TRtfDocument{{p}};
}

// A list "L" with the entries "a" and "b", and the notes pane on its tree.
struct TFixture {
    TTestEnv Env;
    TTreeFixture Tree;
    TTreeNode* List;
    TTreeNode* A;
    TTreeNode* B;
    QWidget Window;
    TNotesPane* Pane;

    // writable sets the list's write right and art the entries' kind, the two ways readOnlyNote
    // makes a note read-only. The window is shown and waited on until active because the focus and
    // key tests need a focused memo.
    explicit TFixture(bool writable = true, int art = 0) {
        List = Tree.AddList("L", writable);
        A = Tree.Nodes().AddChild(List, "a");
        B = Tree.Nodes().AddChild(List, "b");
        Tree.Tree.BindEntry(A, "a", art, "", "", "", "");
        Tree.Tree.BindEntry(B, "b", art, "", "", "", "");
        Pane = new TNotesPane(Tree.Nodes(), &Window, &Window);
        Pane->resize(500, 300);
        Window.resize(500, 300);
        Window.show();
        Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window));
    }

    TStdMemo* Memo() const { return Pane->StdMemo(); }
    TPluginRichEditPopUp* PopUp() const { return Pane->PopUp(); }
    // The list node's modified flag, set when a stored note differs from what the entry held.
    bool Modified() const { return List->Entry()->Liste()->FModifiziert; }
    // Focus arrives through the event loop, hence QTRY_VERIFY before any keys are sent.
    void Focus() const {
        Memo()->setFocus();
        QTRY_VERIFY(Memo()->hasFocus());
    }
};

} // namespace

class TestNotesMemo : public QObject {
    Q_OBJECT
private slots:
    void selectingLoadsAndStores();
    void unchangedNoteLeavesListUnmodified();
    void readOnlyNote_data();
    void readOnlyNote();
    void insertTableKeepsClipboard();
    void cancelledTableChangesNothing();
    void insertDate();
    void boldShortcut();
    void darkModeShowsBlackAsWhite();
    void standardFont();
    void blackStandardFontInDarkMode();
    void toolbarToggle();
    void urlClick();
    void printing();
    void paneSizeButtons();
};

void TestNotesMemo::selectingLoadsAndStores() {
    TFixture f;
    f.B->Entry()->InitLines(NoteLines(OneRun("Notiz von b")));
    f.Tree.Nodes().SetSelected(f.B);
    QCOMPARE(f.Memo()->toPlainText(), QString("Notiz von b"));
    QVERIFY(!f.Memo()->isReadOnly());
    // A loaded note starts with the cursor at 0 and nothing selected.
    QCOMPARE(f.Memo()->textCursor().position(), 0);
    QVERIFY(!f.Memo()->textCursor().hasSelection());

    f.Focus();
    // Typed at position 0, so the stored text becomes Neu: Notiz von b.
    QTest::keyClicks(f.Memo(), "Neu: ");
    f.Tree.Nodes().SetSelected(f.A);
    QCOMPARE(RtfPlainText(f.B->Entry()->NoteText()), QString("Neu: Notiz von b"));
    QVERIFY(f.Modified());
    QVERIFY(f.Memo()->toPlainText().isEmpty());

    // Clearing a note completely leaves no lines.
    f.Tree.Nodes().SetSelected(f.B);
    // Deleting all text and then selecting nothing leaves the entry with no lines and the memo
    // read-only.
    f.Memo()->selectAll();
    QTest::keyClick(f.Memo(), Qt::Key_Delete);
    f.Tree.Nodes().SetSelected(nullptr);
    QVERIFY(f.B->Entry()->Lines().isEmpty());
    QVERIFY(f.Memo()->isReadOnly());
}

void TestNotesMemo::unchangedNoteLeavesListUnmodified() {
    TFixture f;
    // A note as this editor writes it, with a table and formats.
    f.Tree.Nodes().SetSelected(f.A);
    f.Focus();
    QTest::keyClicks(f.Memo(), "Text");
    QTest::keyClick(f.Memo(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(f.Memo(), " fett");
    f.Tree.Nodes().SetSelected(f.B);
    QVERIFY(f.Modified());
    // The flag is reset by hand so the second pass shows whether merely selecting and leaving the
    // note, with its bold run, marks the list again.
    f.List->Entry()->Liste()->FModifiziert = false;
    const QStringList lines = f.A->Entry()->Lines();
    QVERIFY(!lines.isEmpty());

    f.Tree.Nodes().SetSelected(f.A);
    f.Tree.Nodes().SetSelected(f.B);
    QCOMPARE(f.A->Entry()->Lines(), lines);
    QVERIFY(!f.Modified());
}

void TestNotesMemo::readOnlyNote_data() {
    QTest::addColumn<bool>("writable");
    QTest::addColumn<int>("art");
    QTest::newRow("list without write right") << false << 0;
    QTest::newRow("file inside a directory entry") << true << 203;
}

void TestNotesMemo::readOnlyNote() {
    QFETCH(bool, writable);
    QFETCH(int, art);
    TFixture f(writable, art);
    // The note is a plain line, not RTF, and is shown as it is.
    f.A->Entry()->InitLines({"fremd"});
    f.Tree.Nodes().SetSelected(f.A);
    QCOMPARE(f.Memo()->toPlainText(), QString("fremd"));
    QVERIFY(f.Memo()->isReadOnly());
    // A read-only memo offers no popup menu, and the table and bold actions are disabled.
    QVERIFY(!f.Memo()->PopupMenu());
    f.Focus();
    QVERIFY(!f.PopUp()->Action("TBRichEdBtnInsertTable")->isEnabled());
    QVERIFY(!f.PopUp()->Action("TextBoldButton")->isEnabled());
    // InsertDate and Ctrl+B are tried anyway; text and stored lines stay unchanged.
    f.PopUp()->InsertDate(QDate(2024, 1, 2));
    QTest::keyClick(f.Memo(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(f.Memo()->toPlainText(), QString("fremd"));
    f.Tree.Nodes().SetSelected(nullptr);
    QCOMPARE(f.A->Entry()->Lines(), QStringList{"fremd"});
    QVERIFY(!f.Modified());
}

void TestNotesMemo::insertTableKeepsClipboard() {
    TFixture f;
    // The user's clipboard text is set first to prove that inserting a table does not go through
    // the clipboard.
    QApplication::clipboard()->setText("Zwischenablage des Benutzers");
    f.Tree.Nodes().SetSelected(f.A);
    f.Focus();
    QVERIFY(f.PopUp()->Action("TBRichEdBtnInsertTable")->isEnabled());
    QVERIFY(f.Memo()->PopupMenu() == f.PopUp()->RichEditPopUp());
    QTest::keyClicks(f.Memo(), "vor");

    TfrmInsertTable* dialog = f.PopUp()->InsertTableDialog();
    QCOMPARE(dialog->Spalten(), 2);
    QCOMPARE(dialog->Zeilen(), 2);
    // The dialog runs modally when the action triggers, so the zero-delay timer sets 3 columns and
    // 2 rows inside its loop and accepts.
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->edSpalten()->setValue(3);
        dialog->edZeilen()->setValue(2);
        dialog->accept();
    });
    f.PopUp()->Action("TBRichEdBtnInsertTable")->trigger();

    // The cursor ends up inside the new table.
    QTextTable* table = f.Memo()->textCursor().currentTable();
    QVERIFY(table);
    QCOMPARE(table->columns(), 3);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(QApplication::clipboard()->text(), QString("Zwischenablage des Benutzers"));
    f.Tree.Nodes().SetSelected(nullptr);
    // The stored RTF has three column edges 1000 apart, one per column.
    QVERIFY(f.A->Entry()->NoteText().contains("\\cellx1000\\cellx2000\\cellx3000"));
    // The dialog keeps its values for the run.
    QCOMPARE(dialog->Spalten(), 3);
}

void TestNotesMemo::cancelledTableChangesNothing() {
    TFixture f;
    f.Tree.Nodes().SetSelected(f.A);
    f.Focus();
    TfrmInsertTable* dialog = f.PopUp()->InsertTableDialog();
    // Rejected at once: no table, no lines, list unmodified.
    QTimer::singleShot(0, dialog, &QDialog::reject);
    f.PopUp()->InsertTable();
    f.Tree.Nodes().SetSelected(nullptr);
    QVERIFY(f.A->Entry()->Lines().isEmpty());
    QVERIFY(!f.Modified());
}

void TestNotesMemo::insertDate() {
    TFixture f;
    f.Tree.Nodes().SetSelected(f.A);
    f.Focus();
    QTest::keyClicks(f.Memo(), "am X");
    // Selecting the X makes InsertDate replace it: am plus 07.03.2024 is 13 characters, and the
    // cursor ends after the date.
    f.Memo()->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
    f.PopUp()->InsertDate(QDate(2024, 3, 7));
    QCOMPARE(f.Memo()->toPlainText(), QString("am 07.03.2024"));
    QCOMPARE(f.Memo()->textCursor().position(), 13);
    // The window's own Ctrl+D (the tree's command) does not run while the note has the focus.
    QAction treeCommand("Baum", &f.Window);
    treeCommand.setShortcut(QKeySequence("Ctrl+D"));
    f.Window.addAction(&treeCommand);
    QSignalSpy tree(&treeCommand, &QAction::triggered);
    QTest::keyClick(f.Memo(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(f.Memo()->toPlainText(), "am 07.03.2024" + QDate::currentDate().toString("dd.MM.yyyy"));
    QCOMPARE(tree.count(), 0);
    auto* other = new QLineEdit(&f.Window);
    other->show();
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QTest::keyClick(other, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(tree.count(), 1);
}

void TestNotesMemo::boldShortcut() {
    TFixture f;
    f.Tree.Nodes().SetSelected(f.A);
    f.Focus();
    QTest::keyClicks(f.Memo(), "wort");
    f.Memo()->selectAll();
    // Ctrl+B on the selection makes the single run bold; pressed again with the selection kept, it
    // clears bold.
    QTest::keyClick(f.Memo(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(f.Memo()->Document().Blocks.size() == 1);
    QVERIFY(std::get<TRtfParagraph>(f.Memo()->Document().Blocks.first()).Runs.first().Format.Bold);
    QTest::keyClick(f.Memo(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!std::get<TRtfParagraph>(f.Memo()->Document().Blocks.first()).Runs.first().Format.Bold);
}

void TestNotesMemo::darkModeShowsBlackAsWhite() {
    TFixture f;
    f.A->Entry()->InitLines(NoteLines(OneRun("schwarz", TRtfColor{0, 0, 0})));
    // Dark mode is on before selecting, so the black run is loaded shown in white, as the cursor
    // at position 1 reports for the first character.
    f.Pane->SetDarkMode(true);
    f.Tree.Nodes().SetSelected(f.A);
    QTextCursor c(f.Memo()->document());
    c.setPosition(1);
    QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::white));
    // Only looked at, the note stays as it is.
    f.Tree.Nodes().SetSelected(nullptr);
    QVERIFY(!f.Modified());
    // Edited in dark mode, it is stored with the white text it shows.
    f.Tree.Nodes().SetSelected(f.A);
    QTextCursor end(f.Memo()->document());
    end.movePosition(QTextCursor::End);
    f.Memo()->setTextCursor(end);
    QTest::keyClicks(f.Memo(), "!");
    f.Tree.Nodes().SetSelected(nullptr);
    QVERIFY(f.Modified());
    // The color table of the stored RTF holds white.
    QVERIFY(f.A->Entry()->NoteText().contains("\\red255\\green255\\blue255"));
    // Printed in dark mode, the text comes out black.
    f.Tree.Nodes().SetSelected(f.A);
    // The print document is built apart from the memo and turns the shown white back to black.
    const auto print = f.PopUp()->PrintDocument();
    QTextCursor p(print.get());
    p.setPosition(1);
    QCOMPARE(p.charFormat().foreground().color(), QColor(Qt::black));
}

void TestNotesMemo::standardFont() {
    TFixture f;
    TSettingsHooks hooks;
    f.Pane->ConnectSettings(hooks);
    // Before the settings are read, the standard font is the editor's.
    QCOMPARE(hooks.StandardFont.Get().Name, QString("Tahoma"));
    QCOMPARE(hooks.StandardFont.Get().Height, -13);
    TStandardFont stored;
    stored.Name = "Arial";
    stored.Color = 0x0000FF; // red as 0x00BBGGRR
    stored.Height = -16;
    stored.Style = fsItalic;
    // Setting the font through the hook reaches popup and memo: 0x0000FF read as 0x00BBGGRR is red
    // 255, and height -16 shows as 12 points, stored in the run below as FontSize 24, RTF's
    // half-points.
    hooks.StandardFont.Set(stored);
    QCOMPARE(f.PopUp()->StandardColor(), QColor(255, 0, 0));
    QCOMPARE(f.Memo()->font().pointSize(), 12);
    QVERIFY(f.Memo()->font().italic());
    QCOMPARE(hooks.StandardFont.Get(), stored);
    QCOMPARE(hooks.NotesEditorFont(), stored);

    // The read pass's selection handler shows the selected node's note.
    f.A->Entry()->InitLines(NoteLines(OneRun("vom Lesen")));
    f.Tree.Nodes().SetSelected(f.A);
    hooks.SelectionChanged();
    QCOMPARE(f.Memo()->toPlainText(), QString("vom Lesen"));
    QVERIFY(!f.Memo()->isReadOnly());
    f.Tree.Nodes().SetSelected(nullptr);

    // "Standardstyle setzen" gives the selection the standard font.
    f.Tree.Nodes().SetSelected(f.A);
    f.Focus();
    QTest::keyClicks(f.Memo(), "abc");
    f.Memo()->selectAll();
    // Applies the stored font to the selected abc, so the run takes its name, size, color and
    // italic.
    f.PopUp()->Action("RichEdPopUpMenTextStyleStandard")->trigger();
    const TRtfRun run = std::get<TRtfParagraph>(f.Memo()->Document().Blocks.first()).Runs.first();
    QCOMPARE(run.Format.Font, QString("Arial"));
    QCOMPARE(run.Format.FontSize, 24);
    QCOMPARE(run.Format.Color, std::optional<TRtfColor>(TRtfColor{255, 0, 0}));
    QVERIFY(run.Format.Italic);
}

void TestNotesMemo::blackStandardFontInDarkMode() {
    TFixture f;
    f.Pane->SetDarkMode(true);
    QFont chosen("Courier", 11);
    // ChooseFont is replaced, so the font action gets Courier 11 without a dialog.
    f.PopUp()->ChooseFont = [&](const QFont&, QWidget*) { return std::optional<QFont>(chosen); };
    // The black standard color, set while dark mode is on, shows as white in the memo palette and
    // the popup's standard color.
    f.PopUp()->SetStandardFont(f.PopUp()->StandardFont(), Qt::black);
    f.PopUp()->Action("RichEdPopUpMenStandardFont")->trigger();
    QCOMPARE(f.Memo()->palette().color(QPalette::Text), QColor(Qt::white));
    QCOMPARE(f.PopUp()->StandardColor(), QColor(Qt::white));
    QCOMPARE(f.Memo()->font().family(), chosen.family());
    // A cancelled dialog changes nothing.
    f.PopUp()->ChooseFont = [](const QFont&, QWidget*) { return std::optional<QFont>(); };
    f.PopUp()->Action("RichEdPopUpMenStandardFont")->trigger();
    QCOMPARE(f.Memo()->font().family(), chosen.family());
}

void TestNotesMemo::toolbarToggle() {
    TFixture f;
    TSettingsHooks hooks;
    f.Pane->ConnectSettings(hooks);
    QAction button("Editier-Toolbar anzeigen");
    QIcon minus = QIcon::fromTheme("list-remove"), plus = QIcon::fromTheme("list-add");
    // Linking the outside button copies the hook's visible state into its check mark.
    f.PopUp()->SetBtnNotesShowEditTB(&button);
    QVERIFY(hooks.NotesToolbarVisible.Get());
    QVERIFY(button.isChecked());
    // Triggering it hides the toolbar and writes false to the hook.
    button.trigger();
    QVERIFY(f.Pane->RichEdToolbar()->isHidden());
    QVERIFY(!button.isChecked());
    QVERIFY(!hooks.NotesToolbarVisible.Get());
    // aboutToShow is emitted by hand so the popup refreshes its own toolbar item, which then reads
    // unchecked.
    emit f.PopUp()->RichEditPopUp()->aboutToShow();
    QVERIFY(!f.PopUp()->Action("RichEdPopUpMenShowToolbar")->isChecked());
    // The popup item and the button stay in step both ways, and setting the hook to false hides
    // the toolbar as well.
    f.PopUp()->Action("RichEdPopUpMenShowToolbar")->trigger();
    QVERIFY(!f.Pane->RichEdToolbar()->isHidden());
    QVERIFY(button.isChecked());
    hooks.NotesToolbarVisible.Set(false);
    QVERIFY(f.Pane->RichEdToolbar()->isHidden());
}

void TestNotesMemo::urlClick() {
    TFixture f;
    QStringList opened;
    // OnUrlClick collects the clicked addresses instead of opening them.
    f.Memo()->OnUrlClick = [&](const QString& url) { opened.append(url); };
    f.Tree.Nodes().SetSelected(f.A);
    f.Focus();
    QTest::keyClicks(f.Memo(), "siehe https://example.org/x und mehr");
    QTextCursor c(f.Memo()->document());
    c.setPosition(12);
    const QPoint inside = f.Memo()->cursorRect(c).center();
    // A right click on the link opens nothing; only the left click does.
    QTest::mouseClick(f.Memo()->viewport(), Qt::RightButton, {}, inside);
    QVERIFY(opened.isEmpty());
    QTest::mouseClick(f.Memo()->viewport(), Qt::LeftButton, {}, inside);
    QCOMPARE(opened, QStringList{"https://example.org/x"});
    // Position 2 is inside siehe, outside the link, so the count stays 1.
    c.setPosition(2);
    QTest::mouseClick(f.Memo()->viewport(), Qt::LeftButton, {}, f.Memo()->cursorRect(c).center());
    QCOMPARE(opened.size(), 1);
    // The address is shown as a link only; the note keeps plain text.
    f.Tree.Nodes().SetSelected(nullptr);
    QVERIFY(!f.A->Entry()->NoteText().contains("HYPERLINK"));
}

void TestNotesMemo::printing() {
    TFixture f;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // SetPrintMargins gives 25 mm on the left and 5 mm on the other sides, in QMarginsF's left,
    // top, right, bottom order.
    TPluginRichEditPopUp::SetPrintMargins(printer);
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    QCOMPARE(margins, QMarginsF(25, 5, 5, 5));
    bool asked = false;
    // ConfirmPrint returns false, declining the print; the test checks only that printing asks
    // first.
    f.PopUp()->ConfirmPrint = [&](QPrinter&, QWidget*) {
        asked = true;
        return false;
    };
    f.PopUp()->Action("RichEdPopUpMenPrint")->trigger();
    QVERIFY(asked);
}

void TestNotesMemo::paneSizeButtons() {
    TTestEnv env;
    QSplitter splitter(Qt::Vertical);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.resize(200, 600);
    splitter.show();
    splitter.setSizes({480, 120});
    const int total = splitter.sizes().at(0) + splitter.sizes().at(1);
    // From 480 over 120, the down button leaves the bottom pane 30 and the up button then makes it
    // 180.
    TNotesPane::btnNotesSizeDownClick(&splitter);
    QCOMPARE(splitter.sizes().at(1), 30);
    TNotesPane::btnNotesSizeUpClick(&splitter);
    QCOMPARE(splitter.sizes().at(1), 180);
    // Five more ups stop with the top pane at 50, the bottom pane taking the rest of the total.
    for (int i = 0; i < 5; ++i)
        TNotesPane::btnNotesSizeUpClick(&splitter);
    QCOMPARE(splitter.sizes().at(0), 50);
    QCOMPARE(splitter.sizes().at(1), total - 50);
}

QTEST_MAIN(TestNotesMemo)
#include "tst_notesmemo.moc"
