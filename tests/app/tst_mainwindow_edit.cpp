// Editing in the main window: F2 and the in-place editor, Del, and the new-entry dialogs.
#include "FakeUi.h"
#include "LauncherFixture.h"
#include "PortableTree.h"
#include "WindowNodes.h"

#include "commands/CommandController.h"
#include "commands/ContextMenu.h"
#include "editing/EntryEditing.h"
#include "entries/StdEntry.h"
#include "main/Tfrmkor.h"
#include "tree/TreeDragDrop.h"
#include "tree/TreeModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTreeView>
#include <QtTest>

using namespace PopUp;

using namespace WindowNodes;

namespace {

// A writable list "Projekte" with a group "Kunden" holding a note "Angebot", and a read-only
// list "Archiv".
struct TInstallation : TPortableTree {
    TInstallation() {
        GrantLists({"Projekte=Schreiben", "Archiv=Lesen"});
        Put("User/Listen/Std-Projekte.Liste",
            "*EndEntry\r\nKurzInfo=Kunden\r\nArt     =200\r\n"
            "*EndEntry\r\n KurzInfo=Angebot\r\n Art     =240\r\n *EndEntry\r\n");
        Put("User/Listen/Std-Archiv.Liste", "*EndEntry\r\nKurzInfo=Alt\r\nArt     =240\r\n*EndEntry\r\n");
    }
};

// The window with scripted dialogs instead of Qt's.
struct TFakeDesktop {
    TFakeUi Ui;
    TLinuxPlatform Platform;
    TFakeAssociations Assoc;
    TRecordingStarter Starter;
    TWindowServices Services() { return {Ui, Platform, Assoc, nullptr, Starter, nullptr}; }
};

// Selects the node, its branch opened, and gives the tree the focus.
void Select(Tfrmkor& window, const QString& korPath) {
    const QModelIndex index = Show(window, korPath);
    QVERIFY2(index.isValid(), qPrintable(korPath));
    window.TreeView()->setCurrentIndex(index);
    window.TreeView()->setFocus();
}

// The context menu opened on the selected node and closed again, as before a shortcut.
void Popup(Tfrmkor& window) {
    QTreeView* view = window.TreeView();
    const QPoint at = view->visualRect(view->currentIndex()).center();
    QVERIFY(window.ContextMenu()->Popup(at, true, view->viewport()->mapToGlobal(at)));
    window.ContextMenu()->Menu()->close();
}

QLineEdit* Editor(Tfrmkor& window) {
    for (QLineEdit* e : window.TreeView()->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Drags `mime` onto the node's row and drops it there with `keys`; returns whether the drop
// was accepted. The enter and move events come first, as during a real drag.
bool DropOn(Tfrmkor& window, TTreeNode* node, QMimeData* mime, Qt::KeyboardModifiers keys = {}) {
    QWidget* viewport = window.TreeView()->viewport();
    const QPoint at = window.TreeView()->visualRect(window.Model()->IndexOf(node)).center();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, offered, mime, Qt::LeftButton, keys);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, offered, mime, Qt::LeftButton, keys);
    QApplication::sendEvent(viewport, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, offered, mime, Qt::LeftButton, keys);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

bool Modified(Tfrmkor& window, const QString& list) {
    return Find(window, list)->Entry()->Liste()->FModifiziert;
}

} // namespace

class TestMainWindowEdit : public QObject {
    Q_OBJECT
private slots:
    void f2EditsTheLabelInPlace();
    void escapeChangesNothing();
    void noEditorOnAListRoot();
    void takenLabelIsRefused();
    void delRemovesAfterTheQuestion();
    void newEntriesThroughTheDialogs();
    void cancelledFileDialogAddsNothing();
    void dragInsideTheTree_data();
    void dragInsideTheTree();
    void dragOutOffersFilesOnly();
    void filesDroppedFromOutside();
};

void TestMainWindowEdit::f2EditsTheLabelInPlace() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Kunden|Angebot");
    QTest::keyClick(window.TreeView(), Qt::Key_F2);
    QTRY_VERIFY(Editor(window));
    QLineEdit* editor = Editor(window);
    QCOMPARE(editor->text(), QString("Angebot"));
    // Del, Ctrl+C and Ctrl+V belong to the edit box while it is open.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QVERIFY(Find(window, "Projekte|Kunden|Angebot"));
    QTest::keyClicks(editor, "Anfrage | neu");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(Find(window, "Projekte|Kunden|Anfrage   neu"));
    QVERIFY(Modified(window, "Projekte"));
}

void TestMainWindowEdit::escapeChangesNothing() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Kunden");
    QTest::keyClick(window.TreeView(), Qt::Key_F2);
    QTRY_VERIFY(Editor(window));
    QTest::keyClicks(Editor(window), "Lieferanten");
    QTest::keyClick(Editor(window), Qt::Key_Escape);
    QTRY_VERIFY(!Editor(window));
    QVERIFY(Find(window, "Projekte|Kunden"));
    QVERIFY(!Modified(window, "Projekte"));
}

void TestMainWindowEdit::noEditorOnAListRoot() {
    TInstallation inst;
    TFakeDesktop desktop;
    Tfrmkor window(inst.Exe(), desktop.Services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte");
    QTest::keyClick(window.TreeView(), Qt::Key_F2);
    QVERIFY(desktop.Ui.InplaceEdits.isEmpty());
    QVERIFY(!(window.Model()->flags(window.TreeView()->currentIndex()) & Qt::ItemIsEditable));
    // A read-only list's entry: the reason is shown, no editor.
    Select(window, "Archiv|Alt");
    Popup(window);
    QTest::keyClick(window.TreeView(), Qt::Key_F2);
    QVERIFY(desktop.Ui.InplaceEdits.isEmpty());
}

void TestMainWindowEdit::takenLabelIsRefused() {
    TInstallation inst;
    TFakeDesktop desktop;
    Tfrmkor window(inst.Exe(), desktop.Services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Kunden|Angebot");
    TTreeNode* node = Find(window, "Projekte|Kunden|Angebot");
    window.Editing().NewEntry(Tag::NeueNotiz, node);
    // What the in-place editor would hand back: the label of the sibling.
    window.Model()->setData(window.Model()->IndexOf(node), "Notiz");
    QCOMPARE(desktop.Ui.Last().Instruction, QString("Fehler beim Umbenennen"));
    QCOMPARE(desktop.Ui.Last().Text, QString("Die Bezeichnung Notiz\r\n ist schon vergeben!"));
    QCOMPARE(window.Model()->IndexOf(node).data().toString(), QString("Angebot"));
}

void TestMainWindowEdit::delRemovesAfterTheQuestion() {
    TInstallation inst;
    TFakeDesktop desktop;
    Tfrmkor window(inst.Exe(), desktop.Services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Kunden");
    Popup(window);
    desktop.Ui.Answer(DlgResult::No);
    QTest::keyClick(window.TreeView(), Qt::Key_Delete);
    QCOMPARE(desktop.Ui.Last().Instruction,
             QString("Sollen die selektierten Einträge\r\naus der Liste entfernt werden?"));
    QVERIFY(Find(window, "Projekte|Kunden|Angebot"));
    desktop.Ui.Answer(DlgResult::Yes);
    QTest::keyClick(window.TreeView(), Qt::Key_Delete);
    QVERIFY(!Find(window, "Projekte|Kunden"));
    QVERIFY(!Find(window, "Projekte|Kunden|Angebot"));
    QVERIFY(Modified(window, "Projekte"));
    QCOMPARE(window.Model()->rowCount(window.Model()->IndexOf(Find(window, "Projekte"))), 0);
}

void TestMainWindowEdit::newEntriesThroughTheDialogs() {
    TInstallation inst;
    TFakeDesktop desktop;
    const QString file = inst.WriteFile("daten/Brief an Kunden.odt", "x");
    const QString folder = inst.MakeDir("daten/Ablage");
    Tfrmkor window(inst.Exe(), desktop.Services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Kunden|Angebot");

    Popup(window);
    desktop.Ui.AnswerFiles({file});
    window.ContextMenu()->Action(ListPopUpNeuesDoc)->trigger();
    TTreeNode* doc = Find(window, "Projekte|Kunden|Brief an Kunden");
    QVERIFY(doc);
    QCOMPARE(desktop.Ui.FileDialogs().last().Title, QString("Dokument oder Programm auswählen"));
    QCOMPARE(desktop.Ui.InplaceEdits, QList<TTreeNode*>{doc});
    QCOMPARE(window.TreeView()->currentIndex(), window.Model()->IndexOf(doc));

    Popup(window);
    desktop.Ui.AnswerFolder(folder);
    window.ContextMenu()->Action(ListPopUpDir)->trigger();
    TTreeNode* dir = Find(window, "Projekte|Kunden|Ablage");
    QVERIFY(dir);
    QCOMPARE(dir->Entry()->Art(), int(artVerzeichnis));
    QCOMPARE(desktop.Ui.FolderDialogs().last().Title, QString("Verzeichnis auswählen"));
    // The folder the document came from is where the next dialog opens.
    QCOMPARE(desktop.Ui.FolderDialogs().last().StartDir, inst.Path() + "/daten/");
    QVERIFY(Modified(window, "Projekte"));
}

void TestMainWindowEdit::cancelledFileDialogAddsNothing() {
    TInstallation inst;
    TFakeDesktop desktop;
    Tfrmkor window(inst.Exe(), desktop.Services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Kunden");
    const int before = window.StdTree().Tree().Count();
    Popup(window);
    window.ContextMenu()->Action(ListPopUpNeuesDoc)->trigger();
    QCOMPARE(desktop.Ui.FileDialogs().size(), 1);
    QCOMPARE(window.StdTree().Tree().Count(), before);
    QVERIFY(!Modified(window, "Projekte"));
    QVERIFY(desktop.Ui.InplaceEdits.isEmpty());
}

void TestMainWindowEdit::dragInsideTheTree_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("keys");
    QTest::addColumn<QString>("question"); // empty: refused without a question
    QTest::addColumn<QString>("after");    // where the note is afterwards
    QTest::addColumn<bool>("originalStays");
    QTest::newRow("move into the list")
        << "Projekte" << int(Qt::NoModifier) << "Möchten Sie die Einträge\r\nnach Projekte verschieben?"
        << "Projekte|Angebot" << false;
    QTest::newRow("copy with Ctrl") << "Projekte" << int(Qt::ControlModifier)
                                    << "Möchten Sie die Einträge\r\nnach Projekte kopieren?"
                                    << "Projekte|Angebot" << true;
    QTest::newRow("onto its own parent") << "Projekte|Kunden" << int(Qt::NoModifier) << ""
                                         << "Projekte|Kunden|Angebot" << true;
    QTest::newRow("into a read-only list") << "Archiv|Alt" << int(Qt::NoModifier) << ""
                                           << "Projekte|Kunden|Angebot" << true;
}

void TestMainWindowEdit::dragInsideTheTree() {
    QFETCH(QString, target);
    QFETCH(int, keys);
    QFETCH(QString, question);
    QFETCH(QString, after);
    QFETCH(bool, originalStays);
    TInstallation inst;
    TFakeDesktop desktop;
    Tfrmkor window(inst.Exe(), desktop.Services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Kunden|Angebot");
    Select(window, target);
    TTreeNode* note = Find(window, "Projekte|Kunden|Angebot");
    desktop.Ui.Answer(DlgResult::Yes);
    const bool accepted = DropOn(window, Find(window, target), window.DragDrop().CreateMimeData({note}),
                                 Qt::KeyboardModifiers(keys));
    QCOMPARE(accepted, !question.isEmpty());
    if (question.isEmpty()) {
        QCOMPARE(desktop.Ui.Count(), 0);
        QVERIFY(!Modified(window, "Projekte"));
    } else {
        QCOMPARE(desktop.Ui.Last().Instruction, question);
        QVERIFY(Modified(window, "Projekte"));
    }
    QVERIFY(Find(window, after));
    QCOMPARE(Find(window, "Projekte|Kunden|Angebot") != nullptr, originalStays);
}

void TestMainWindowEdit::dragOutOffersFilesOnly() {
    TInstallation inst;
    TFakeDesktop desktop;
    const QString file = inst.WriteFile("daten/plan.odt", "x");
    Tfrmkor window(inst.Exe(), desktop.Services());
    TTreeNode* doc = window.Editing().DropFiles({file}, Find(window, "Projekte"), false);
    QVERIFY(doc);
    std::unique_ptr<QMimeData> files(window.DragDrop().CreateMimeData({doc}));
    QCOMPARE(files->urls(), QList<QUrl>{QUrl::fromLocalFile(file)});
    QCOMPARE(files->text(), file);
    // A group gives other programs nothing to take.
    std::unique_ptr<QMimeData> group(window.DragDrop().CreateMimeData({Find(window, "Projekte|Kunden")}));
    QVERIFY(!group->hasUrls());
    QVERIFY(!group->hasText());
    QVERIFY(group->hasFormat(TTreeDragDrop::EntriesMimeType()));
}

void TestMainWindowEdit::filesDroppedFromOutside() {
    TInstallation inst;
    TFakeDesktop desktop;
    const QString file = inst.WriteFile("daten/Brief.odt", "x");
    const QString folder = inst.MakeDir("daten/Ablage");
    Tfrmkor window(inst.Exe(), desktop.Services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Kunden|Angebot");
    Select(window, "Archiv|Alt");
    TTreeNode* note = Find(window, "Projekte|Kunden|Angebot");

    // Onto a note: into its group; what does not exist is skipped.
    QMimeData files;
    files.setUrls(
        {QUrl::fromLocalFile(file), QUrl::fromLocalFile(folder), QUrl::fromLocalFile("/nirgends/x")});
    QVERIFY(DropOn(window, note, &files));
    QVERIFY(Find(window, "Projekte|Kunden|Brief"));
    QCOMPARE(Find(window, "Projekte|Kunden|Ablage")->Entry()->Art(), int(artVerzeichnis));
    QVERIFY(desktop.Ui.InplaceEdits.isEmpty());

    // A drop of nothing adds nothing.
    const int before = window.StdTree().Tree().Count();
    QMimeData empty;
    empty.setUrls({});
    QVERIFY(!DropOn(window, note, &empty));
    // A read-only list takes nothing.
    QVERIFY(!DropOn(window, Find(window, "Archiv|Alt"), &files));
    QCOMPARE(window.StdTree().Tree().Count(), before);
    QCOMPARE(desktop.Ui.Count(), 0);
}

QTEST_MAIN(TestMainWindowEdit)
#include "tst_mainwindow_edit.moc"
