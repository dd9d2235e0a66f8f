/*
 * Drives the main window Tfrmkor on a portable installation with a writable list Projekte and a
 * read-only list Archiv, through mouse and key events on the tree view, the context menu, the
 * notes editor and the search box. Each test builds a fresh TInstallation, opens a window on its
 * executable and reaches nodes by their korPath, the list name followed by entry captions joined
 * with |, through Find and Show. TRecorderScript is the program the Werkzeug entry starts and
 * records its arguments; TDialogAnswerer answers the window's questions with the given buttons in
 * order. Saving is checked on the list files under User/Listen.
 */
#include "DialogAnswerer.h"
#include "PortableTree.h"
#include "RecorderScript.h"
#include "WindowNodes.h"

#include "commands/ContextMenu.h"
#include "entries/StdEntry.h"
#include "main/Tfrmkor.h"
#include "notes/NotesPane.h"
#include "notes/StdMemo.h"
#include "search/SearchToolbar.h"
#include "tree/TreeFilter.h"
#include "tree/TreeModel.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTreeView>
#include <QtTest>

using namespace PopUp;

using namespace WindowNodes;

namespace {

// An installation with a writable list "Projekte" (a program that records its start, a group
// with a note) and a read-only list "Archiv" with a note.
struct TInstallation : TPortableTree {
    // The script lives in bin and records under records; Wait() is true once a start was recorded
    // and Reset() clears it, so a second start can be told apart.
    TRecorderScript Program{Path() + "/bin/werkzeug", Path() + "/records/werkzeug"};

    TInstallation() {
        GrantLists({"Projekte=Schreiben", "Archiv=Lesen"});
        // Entries are separated by *EndEntry lines and hold fields written as Key     =value; a
        // leading space indents an entry one level, which puts Angebot under Kunden. StartPar
        // --eins zwei reaches the program as two arguments.
        Put("User/Listen/Std-Projekte.Liste",
            ("*EndEntry\r\nKurzInfo=Werkzeug\r\nArt     =3\r\nName    =werkzeug\r\nPfad    =" + Path() +
             "/bin\r\nStartPar=--eins zwei\r\n"
             "*EndEntry\r\nKurzInfo=Kunden\r\nArt     =200\r\n"
             "*EndEntry\r\n KurzInfo=Angebot\r\n Art     =240\r\n Memo    ={\\rtf1\\ansi Hallo \\b "
             "Welt\\b0\\par}\r\n"
             " *EndEntry\r\n")
                .toUtf8());
        // Archiv's only entry carries a note, to show that it is displayed but cannot be edited.
        Put("User/Listen/Std-Archiv.Liste", "*EndEntry\r\nKurzInfo=Alt\r\nArt     =240\r\nMemo    "
                                            "={\\rtf1\\ansi Nur lesen\\par}\r\n*EndEntry\r\n");
    }
};

// Show gives the model index of the node at korPath; making it current is what moves the notes
// pane to that node.
void Select(Tfrmkor& window, const QString& korPath) {
    window.TreeView()->setCurrentIndex(Show(window, korPath));
}

// The list's modified flag, which decides whether closing asks to save.
bool Modified(Tfrmkor& window, const QString& list) {
    return Find(window, list)->Entry()->Liste()->FModifiziert;
}

} // namespace

class TestMainWindowUse : public QObject {
    Q_OBJECT
private slots:
    void doubleClickAndEnterStartTheProgram();
    void contextMenuFollowsTheRules();
    void contextMenuHelpTopic();
    void notesLoadAndStore();
    void readOnlyNote();
    void noteSurvivesSavingAndReloading();
    void emptyDirectoryExpandsAndSelectionStays();
    void searchFiltersAfterTheTimer();
    void searchTextGoesIntoTheHistory();
    void closeAsksPerModifiedList();
};

void TestMainWindowUse::doubleClickAndEnterStartTheProgram() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QModelIndex index = Show(window, "Projekte|Werkzeug");
    const QPoint at = window.TreeView()->visualRect(index).center();
    // The single click makes the row current; the double-click then starts Werkzeug with its
    // stored parameters.
    QTest::mouseClick(window.TreeView()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window.TreeView()->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(inst.Program.Wait());
    QCOMPARE(inst.Program.Args(), QStringList({"--eins", "zwei"}));
    QVERIFY(!window.ShellStart());

    inst.Program.Reset();
    // Return on the current row starts it again; Reset dropped the first record so Wait sees only
    // the new start.
    QTest::keyClick(window.TreeView(), Qt::Key_Return);
    QVERIFY(inst.Program.Wait());
    window.close();
}

void TestMainWindowUse::contextMenuFollowsTheRules() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TContextMenu* menu = window.ContextMenu();
    // The row is made current before each popup, because the menu's rules depend on the node under
    // it; the menu is closed after each popup so the next one starts fresh.
    auto popupOn = [&](const QString& korPath) {
        const QModelIndex index = Show(window, korPath);
        const QPoint at = window.TreeView()->visualRect(index).center();
        window.TreeView()->setCurrentIndex(index);
        QVERIFY(menu->Popup(at, true, window.TreeView()->viewport()->mapToGlobal(at)));
        menu->Menu()->close();
    };

    // With Projekte expanded, the list node's default action Open reads Schließen, and delete and
    // rename are hidden for a list node.
    window.TreeView()->expand(Show(window, "Projekte"));
    popupOn("Projekte");
    QVERIFY(!menu->Action(ListPopUpDelete)->isVisible());
    QVERIFY(!menu->Action(ListPopUpRename)->isVisible());
    QCOMPARE(menu->Menu()->defaultAction(), menu->Action(ListPopUpOpen));
    QCOMPARE(menu->Action(ListPopUpOpen)->text(), QString("Schließen")); // expanded

    // A note inside the writable list allows delete, rename, adding and properties, while Open is
    // disabled and Editor hidden.
    popupOn("Projekte|Kunden|Angebot");
    for (const PopUp::Item item :
         {ListPopUpDelete, ListPopUpRename, ListPopUpDummyAdd, ListPopUpEigenschaften})
        QVERIFY(menu->Action(item)->isVisible() && menu->Action(item)->isEnabled());
    QVERIFY(menu->Action(ListPopUpCloseOther)->isVisible());
    QVERIFY(!menu->Action(ListPopUpOpen)->isEnabled());
    QVERIFY(!menu->Action(ListPopUpEditor)->isVisible());

    popupOn("Archiv|Alt");
    QVERIFY(!menu->Action(ListPopUpDelete)->isVisible()); // read-only list
    // Every separator of the read-only popup is hidden.
    for (QAction* a : menu->Menu()->actions())
        QVERIFY(!a->isSeparator() || !a->isVisible());

    // F5 acts on the state of the last popup: the note in the read-only list may be refreshed.
    QVERIFY(menu->Action(ListPopUpAkt)->isEnabled());
    // Ctrl+C on a group copies no row text behind the menu's back; Del asks nothing.
    QGuiApplication::clipboard()->setText("vorher");
    // The clipboard text set just before shows whether Ctrl+C copied anything.
    window.TreeView()->setCurrentIndex(Show(window, "Projekte|Kunden"));
    window.TreeView()->setFocus();
    QTest::keyClick(window.TreeView(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("vorher"));
    QTest::keyClick(window.TreeView(), Qt::Key_Delete);
    // No modal question and the group still present mean Delete from the keyboard did nothing
    // here.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(Find(window, "Projekte|Kunden"));
    window.close();
}

void TestMainWindowUse::contextMenuHelpTopic() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    QList<QUrl> opened;
    // The opener only collects URLs, so F1 opens no browser.
    window.SetUrlOpener([&](const QUrl& url) { opened << url; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QModelIndex index = Show(window, "Projekte|Werkzeug");
    window.TreeView()->setCurrentIndex(index);
    const QPoint at = window.TreeView()->visualRect(index).center();
    QMenu* menu = window.ContextMenu()->Menu();
    // F1 is sent from a timer while the menu is shown, and the menu closed there.
    QTimer::singleShot(100, menu, [menu] {
        QTest::keyClick(menu, Qt::Key_F1);
        menu->close();
    });
    window.ContextMenu()->Popup(at, true, window.TreeView()->viewport()->mapToGlobal(at));
    QTRY_COMPARE(opened.size(), 1);
    // Only the fragment is compared, so the base address of the help does not matter.
    QCOMPARE(opened.first().fragment(), QString("11"));
    window.close();
}

void TestMainWindowUse::notesLoadAndStore() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TStdMemo* memo = window.Notes()->StdMemo();

    // Selecting and leaving a note without editing it changes nothing, also when another
    // writer wrote it.
    Select(window, "Projekte|Kunden|Angebot");
    QCOMPARE(memo->toPlainText(), QString("Hallo Welt"));
    QVERIFY(!memo->isReadOnly());
    Select(window, "Projekte|Werkzeug");
    QVERIFY(memo->toPlainText().isEmpty());
    QVERIFY(!Modified(window, "Projekte"));
    // The entry keeps its stored RTF byte for byte, trailing line break included: an unedited note
    // is not written back.
    QCOMPARE(Find(window, "Projekte|Kunden|Angebot")->Entry()->NoteText(),
             QString("{\\rtf1\\ansi Hallo \\b Welt\\b0\\par}\r\n"));

    // An edit is stored into the entry when another node is selected.
    Select(window, "Projekte|Kunden|Angebot");
    memo->moveCursor(QTextCursor::End);
    // Typing at the end makes the note differ, so leaving it stores the new text and marks
    // Projekte modified.
    QTest::keyClicks(memo, "!");
    Select(window, "Projekte|Kunden");
    QVERIFY(Modified(window, "Projekte"));
    QVERIFY(Find(window, "Projekte|Kunden|Angebot")->Entry()->NoteText().contains("Welt!"));
    // Answers Nein, so closing is not held up by the question and the edit is not written.
    TDialogAnswerer no({"Nein"}); // closing asks about the modified list
    window.close();
}

void TestMainWindowUse::noteSurvivesSavingAndReloading() {
    TInstallation inst;
    const QString file = inst.UserDir() + "Listen/Std-Projekte.Liste";
    QStringList stored;
    {
        Tfrmkor window(inst.Exe());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Select(window, "Projekte|Kunden|Angebot");
        TStdMemo* memo = window.Notes()->StdMemo();
        memo->selectAll();
        QTest::keyClicks(memo, "Neu: ");
        QTest::keyClick(memo, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClicks(memo, "kursiv und ");
        memo->textCursor().insertText("Größe"); // typed through the input method

        Select(window, "Projekte|Werkzeug");
        // The lines are taken after leaving the note, when the edit has been stored, to compare
        // with what the second window reads.
        stored = Find(window, "Projekte|Kunden|Angebot")->Entry()->Lines();
        // Ja saves Projekte on close.
        TDialogAnswerer yes({"Ja"});
        QVERIFY(window.close());
    }
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();

    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The reloaded lines equal the stored ones, so reading and writing the note round-trip.
    QCOMPARE(Find(window, "Projekte|Kunden|Angebot")->Entry()->Lines(), stored);
    Select(window, "Projekte|Kunden|Angebot");
    TStdMemo* memo = window.Notes()->StdMemo();
    QCOMPARE(memo->toPlainText(), QString("Neu: kursiv und Größe"));
    QTextCursor c(memo->document());
    // A cursor at the end reports the format of the character before it, the last one, which must
    // still be italic.
    c.setPosition(memo->toPlainText().size());
    QVERIFY(c.charFormat().fontItalic());
    Select(window, "Projekte|Werkzeug");
    QVERIFY(!Modified(window, "Projekte"));
    QVERIFY(window.close()); // nothing to ask, nothing written
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), bytes);
}

void TestMainWindowUse::readOnlyNote() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TStdMemo* memo = window.Notes()->StdMemo();
    QVERIFY(memo->isReadOnly()); // nothing selected
    Select(window, "Archiv|Alt");
    QCOMPARE(memo->toPlainText(), QString("Nur lesen"));
    QVERIFY(memo->isReadOnly());
    Select(window, "Projekte");
    // Leaving the read-only note does not mark Archiv modified.
    QVERIFY(!Modified(window, "Archiv"));
    window.close();
}

void TestMainWindowUse::emptyDirectoryExpandsAndSelectionStays() {
    TInstallation inst;
    // Archiv's list file is replaced by one entry whose Pfad is the empty directory leer.
    inst.MakeDir("leer");
    inst.Put("User/Listen/Std-Archiv.Liste", ("*EndEntry\r\nKurzInfo=Leer\r\nArt     =201\r\nPfad    =" +
                                              inst.Path() + "/leer\r\n*EndEntry\r\n")
                                                 .toUtf8());
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Archiv|Leer");
    const QModelIndex leer = window.Model()->IndexOf(Find(window, "Archiv|Leer"));
    // Filling resets the tree; restoring the open rows must not fill it again and again.
    window.TreeView()->expand(leer);
    // Expanding fills the entry from the directory; QTRY waits for that, and the row count of 0
    // shows the empty directory added no children.
    QTRY_VERIFY(Find(window, "Archiv|Leer")->Expanded());
    QCOMPARE(window.Model()->rowCount(window.Model()->IndexOf(Find(window, "Archiv|Leer"))), 0);
    // The view shows the tree's selected node after the reset.
    QCOMPARE(TTreeModel::NodeOf(window.TreeView()->currentIndex()), Find(window, "Archiv|Leer"));
    window.close();
}

void TestMainWindowUse::searchFiltersAfterTheTimer() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QComboBox* box = window.SearchToolbar()->cbSearch;
    box->setFocus();
    QTest::keyClicks(box, "hallo"); // only in a note text
    const QModelIndex werkzeug = window.Model()->IndexOf(Find(window, "Projekte|Werkzeug"));
    const QModelIndex kunden = window.Model()->IndexOf(Find(window, "Projekte|Kunden"));
    // Filtering runs after the search timer, hence QTRY; Werkzeug has no match and is hidden,
    // while Kunden stays visible and expanded because its child Angebot's note holds hallo.
    QTRY_VERIFY(window.TreeView()->isRowHidden(werkzeug.row(), werkzeug.parent()));
    QVERIFY(!window.TreeView()->isRowHidden(kunden.row(), kunden.parent()));
    QVERIFY(window.TreeView()->isExpanded(kunden));
    QVERIFY(window.SearchToolbar()->btnClearSearch->isEnabled());

    // Clearing shows the rows again at once, checked without waiting.
    window.SearchToolbar()->btnClearSearch->trigger();
    QVERIFY(!window.TreeView()->isRowHidden(werkzeug.row(), werkzeug.parent()));
    window.close();
}

void TestMainWindowUse::searchTextGoesIntoTheHistory() {
    TInstallation inst;
    {
        Tfrmkor window(inst.Exe());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QComboBox* box = window.SearchToolbar()->cbSearch;
        box->setFocus();
        // The keys are sent to the focus widget, so the test waits until the combo box's line edit
        // has the focus.
        QTRY_VERIFY(box->lineEdit()->hasFocus());
        // The keys go where the keyboard is, as typing does.
        QTest::keyClicks(QApplication::focusWidget(), "hallo");
        // The filter runs after the typing; the box keeps the keyboard for Enter.
        QTRY_VERIFY(window.TreeFilter().FilterActiv());
        QTRY_VERIFY(box->lineEdit()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return takes the typed text into the history.
        QCOMPARE(window.SearchToolbar()->History(), QStringList{"hallo"});
        QVERIFY(window.close());
    }
    // The next start offers it again.
    Tfrmkor again(inst.Exe());
    // A new window on the same installation reads the same history, so it was stored with the
    // installation.
    QCOMPARE(again.SearchToolbar()->History(), QStringList{"hallo"});
    again.close();
}

void TestMainWindowUse::closeAsksPerModifiedList() {
    TInstallation inst;
    // Both lists made writable so each can take a new entry.
    inst.GrantLists({"Projekte=Schreiben", "Archiv=Schreiben"});
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QString list : {"Projekte", "Archiv"})
        window.StdTree().AddEntry(Find(window, list), "Neu " + list, "", true, 200);
    TDialogAnswerer yes({"Ja"});
    QVERIFY(window.close());
    // One Ja per modified list: two questions, two files written.
    QCOMPARE(yes.Answered, 2);
    for (const QString list : {"Projekte", "Archiv"}) {
        QFile f(inst.UserDir() + "Listen/Std-" + list + ".Liste");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains(("KurzInfo=Neu " + list).toUtf8()));
    }
}

QTEST_MAIN(TestMainWindowUse)
#include "tst_mainwindow_use.moc"
