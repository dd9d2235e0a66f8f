// Editing in the main window: F2 and the in-place editor, Del, and the new-entry dialogs.
#include "FakeUi.h"
#include "LauncherFixture.h"
#include "PortableTree.h"

#include "commands/CommandController.h"
#include "commands/ContextMenu.h"
#include "editing/EntryEditing.h"
#include "entries/StdEntry.h"
#include "main/Tfrmkor.h"
#include "tree/TreeModel.h"

#include <QLineEdit>
#include <QMenu>
#include <QTreeView>
#include <QtTest>

using namespace PopUp;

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

TTreeNode* Find(Tfrmkor& window, const QString& korPath) {
    TTreeNode* found = nullptr;
    window.StdTree().Tree().ForEach([&](TTreeNode& n) {
        if (n.Entry() && n.Entry()->korPath() == korPath)
            found = &n;
    });
    return found;
}

// Selects the node, its branch opened, and gives the tree the focus.
void Select(Tfrmkor& window, const QString& korPath) {
    TTreeNode* node = Find(window, korPath);
    QVERIFY2(node, qPrintable(korPath));
    for (TTreeNode* p = node->Parent(); p; p = p->Parent())
        window.TreeView()->expand(window.Model()->IndexOf(p));
    window.TreeView()->setCurrentIndex(window.Model()->IndexOf(node));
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

QTEST_MAIN(TestMainWindowEdit)
#include "tst_mainwindow_edit.moc"
