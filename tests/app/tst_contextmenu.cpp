/*
 * Tests the tree view's context menu, its default command and its key and mouse gestures against a
 * small list. TViewFixture builds the node tree, the command controller over a recording starter,
 * a tree model and view, and wires them together the way the window does. init creates a fresh
 * fixture for each test and makes its view the active, focused window so key clicks reach it.
 * cleanup destroys the fixture and restores the working directory saved in init. The key tests
 * depend on a popup having been shown for a node first.
 */
#include "LauncherFixture.h"

#include "commands/CommandController.h"
#include "commands/ContextMenu.h"
#include "commands/TreeGestures.h"
#include "editing/EntryEditing.h"
#include "entries/StdEntry.h"
#include "tree/DirectoryFill.h"
#include "tree/TreeFilter.h"
#include "tree/TreeModel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace PopUp;

namespace {

// A tree view on a list "L" with a document, a group with a note and a directory view, the
// controller behind a recording starter, and the menu and gestures wired as the window does.
struct TViewFixture {
    // Members are built in declaration order: Fill, Root and Filter use L and T, so those two must
    // stay above them.
    TLauncherFixture L;
    TTreeFixture T;
    TDirectoryFill Fill{T.Tree, L.Ui};
    std::unique_ptr<TCommandController> C;
    TTreeNode* Root = T.AddList("L");
    TTreeNode* Doc = nullptr;
    TTreeNode* Group = nullptr;
    TTreeNode* Dir = nullptr;
    QString DocFile;
    QString DirPath;
    TTreeFilter Filter{T.Tree};
    std::unique_ptr<TEntryEditing> Editing;
    QTreeView View;
    std::unique_ptr<TTreeModel> Model;
    std::unique_ptr<TContextMenu> Menu;
    std::unique_ptr<TTreeGestures> Gestures;

    TViewFixture() {
        T.UserPar.FBezNoExt = false;
        DocFile = L.Doc("docs/plan.pdf");
        DirPath = L.Env.MakeDir("ordner");
        L.Doc("ordner/a.txt");
        // The path keeps its trailing slash; the document's file is the path followed by the name.
        Doc = Add(Root, "Plan", artDatei, "plan.pdf", L.Base + "/docs/");
        Group = Add(Root, "Gruppe", artGruppe, {}, {});
        Add(Group, "Notiz", artNotiz, {}, {});
        Dir = Add(Root, "Ordner", artVerzeichnis, {}, DirPath + "/");
        // The list is expanded in the node model before any view exists; the view follows it
        // later.
        T.Nodes().Expand(Root);

        Editing = std::make_unique<TEntryEditing>(
            TEntryEditing::TServices{T.Tree, L.Ui, L.Assoc, &Fill, QStringLiteral("Einstellungen")});
        C = std::make_unique<TCommandController>(
            TCommandController::TServices{T.Tree, Fill, L.Ui, L.Starter, L.Assoc, *Editing, Filter},
            &L.Launcher());
        // The hook accepts every directory without acting on it.
        C->SetCurrentDirHook([](const QString&) { return true; });

        Model = std::make_unique<TTreeModel>(T.Nodes());
        View.setModel(Model.get());
        View.setHeaderHidden(true);
        View.setSelectionMode(QAbstractItemView::SingleSelection);
        View.setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Selection and expansion are synced both ways: the view's current index selects the node,
        // a node selected in the model becomes the view's current index, and after a reset each
        // node's expanded state is reapplied to the view.
        QObject::connect(View.selectionModel(), &QItemSelectionModel::currentChanged, &View,
                         [this](const QModelIndex& i) { T.Nodes().SetSelected(TTreeModel::NodeOf(i)); });
        QObject::connect(Model.get(), &TTreeModel::NodeSelected, &View, [this](const QModelIndex& i) {
            View.selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        });
        QObject::connect(Model.get(), &TTreeModel::NodeExpandedChanged, &View,
                         [this](const QModelIndex& i, bool e) { View.setExpanded(i, e); });
        QObject::connect(Model.get(), &TTreeModel::TreeWasReset, &View, [this] {
            T.Nodes().ForEach([this](TTreeNode& n) { View.setExpanded(Model->IndexOf(&n), n.Expanded()); });
        });
        // The icon callback returns an empty icon for every index.
        Menu = std::make_unique<TContextMenu>(&View, *C, [](int) { return QIcon(); });
        Gestures = std::make_unique<TTreeGestures>(&View, *C);
        // The list must be expanded in the view so that its children get visual rectangles for
        // Center.
        View.setExpanded(Model->IndexOf(Root), true);
        View.resize(400, 300);
        View.show();
    }

    TTreeNode* Add(TTreeNode* parent, const QString& label, int art, const QString& name,
                   const QString& path) {
        TTreeNode* n = T.Nodes().AddChild(parent, label);
        T.Tree.BindEntry(n, label, art, {}, {}, name, path);
        n->Entry()->SetPath(path);
        return n;
    }
    QPoint Center(TTreeNode* n) const { return View.visualRect(Model->IndexOf(n)).center(); }
    // A right click on the node, as the mouse sends it.
    void RightClick(TTreeNode* n) {
        // The left click first makes the node current, so the context event opens the menu for
        // that node.
        QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, Center(n));
        QContextMenuEvent e(QContextMenuEvent::Mouse, Center(n), View.viewport()->mapToGlobal(Center(n)));
        QApplication::sendEvent(View.viewport(), &e);
        // The popup does not block, so it is hidden right away; its actions keep the visibility,
        // enabled state and shortcuts set up for this node.
        Menu->Menu()->hide();
    }
    QStringList VisibleTopLevel() const {
        QStringList out;
        for (QAction* a : Menu->Menu()->actions())
            if (a->isVisible())
                out << (a->isEnabled() ? a->text() : u'(' + a->text() + u')');
        return out;
    }
};

} // namespace

class TstContextMenu : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // The working directory is saved so that cleanup can restore it after a test changes it.
        FCwd = QDir::currentPath();
        F = std::make_unique<TViewFixture>();
        // Key clicks only reach the view once its window is active.
        QApplication::setActiveWindow(&F->View);
        QVERIFY(QTest::qWaitForWindowActive(&F->View));
        F->View.setFocus();
    }
    void cleanup() {
        F.reset();
        QDir::setCurrent(FCwd);
    }

    void menuFollowsRules();
    void noMenuWithoutSelection();
    void doubleClick();
    void enterRunsDefaultCommand();
    void shortcutsFollowLastPopup();
    void refreshShortcut();

private:
    std::unique_ptr<TViewFixture> F;
    QString FCwd;
};

void TstContextMenu::menuFollowsRules() {
    QMenu* menu = F->Menu->Menu();
    QCOMPARE(menu->objectName(), QString("ListPopUpMain"));
    // Before any popup every top-level separator is hidden.
    for (QAction* a : menu->actions())
        QVERIFY(!a->isSeparator() || !a->isVisible());
    // The new-entry submenu: a separator after "InternetLink" and after "Notiz".
    QStringList add;
    for (QAction* a : menu->findChild<QMenu*>("ListPopUpDummyAdd")->actions())
        add << (a->isSeparator() ? QString("-") : a->text());
    // indexOf("-") finds the first separator, lastIndexOf the second.
    QCOMPARE(add.indexOf("-"), add.indexOf("InternetLink") + 1);
    QCOMPARE(add.lastIndexOf("-"), add.indexOf("Notiz") + 1);

    F->RightClick(F->Doc);
    QCOMPARE(F->T.Nodes().Selected(), F->Doc);
    QCOMPARE(
        F->VisibleTopLevel(),
        (QStringList{"Öffnen", "Öffnen mit", "Aktualisieren", "Zweig schließen", "Nur diesen Zweig anzeigen",
                     "Alle anderen Zweige schließen", "Dateimanger hier öffnen", "Powershell hier öffnen",
                     "Datei im Editor öffnen", "Neuen Eintrag hinzufügen", "Eintrag umbenennen",
                     "Eintrag löschen", "Zwischenablage", "Eigenschaften im Dateimanager"}));
    // The document's extension is not yet in the editor list, so "Öffnen" is the default.
    QCOMPARE(menu->defaultAction(), F->Menu->Action(ListPopUpOpen));
    QCOMPARE(F->Menu->Action(ListPopUpDelete)->shortcut(), QKeySequence(Qt::Key_Delete));

    // The list node gets "Schließen" and none of the file commands.
    F->RightClick(F->Root);
    QCOMPARE(F->VisibleTopLevel(),
             (QStringList{"Schließen", "Aktualisieren", "Zweig schließen", "Nur diesen Zweig anzeigen",
                          "Alle anderen Zweige schließen", "Neuen Eintrag hinzufügen", "Zwischenablage"}));

    // A document for the editor: the editor command is the default, shown bold.
    F->T.UserPar.SetEditorExtList({"*.PDF"});
    // The pattern "*.PDF" matches "plan.pdf", so the match ignores case.
    F->RightClick(F->Doc);
    QCOMPARE(menu->defaultAction(), F->Menu->Action(ListPopUpEditor));
}

void TstContextMenu::noMenuWithoutSelection() {
    QSignalSpy about(F->Menu.get(), &TContextMenu::AboutToPopup);
    F->T.Nodes().SetSelected(nullptr);
    // With nothing selected Popup returns false and AboutToPopup is never emitted.
    QVERIFY(!F->Menu->Popup({5, 290}, true, {}));
    QCOMPARE(about.count(), 0);
    // Empty space below the nodes while one is selected: the menu for that node.
    F->T.Nodes().SetSelected(F->Group);
    // (5, 290) lies below the last node; with a node selected the menu opens for that node and
    // leaves the selection as it was.
    QVERIFY(F->Menu->Popup({5, 290}, true, F->View.mapToGlobal(QPoint(5, 290))));
    F->Menu->Menu()->hide();
    QCOMPARE(F->T.Nodes().Selected(), F->Group);
    // A group offers no "Öffnen mit".
    QVERIFY(!F->Menu->Action(ListPopUpOpenWith)->isVisible());
}

void TstContextMenu::doubleClick() {
    QTest::mouseClick(F->View.viewport(), Qt::LeftButton, {}, F->Center(F->Doc));
    QTest::mouseDClick(F->View.viewport(), Qt::LeftButton, {}, F->Center(F->Doc));
    // The log holds exactly one entry, so the double click starts the document once.
    QCOMPARE(F->L.Starter.Log(), QStringList{"OpenDefault " + F->DocFile});

    // A group opens once: the view does not expand it on its own as well.
    QTest::mouseClick(F->View.viewport(), Qt::LeftButton, {}, F->Center(F->Group));
    QTest::mouseDClick(F->View.viewport(), Qt::LeftButton, {}, F->Center(F->Group));
    // The group ends up expanded both as a node and in the view.
    QVERIFY(F->Group->Expanded());
    QVERIFY(F->View.isExpanded(F->Model->IndexOf(F->Group)));
}

void TstContextMenu::enterRunsDefaultCommand() {
    QSignalSpy activated(&F->View, &QAbstractItemView::activated);
    F->T.UserPar.SetEditorExtList({"*.PDF"});
    F->T.Nodes().SetSelected(F->Doc);
    QTest::keyClick(&F->View, Qt::Key_Return);
    // The document is in the editor list, so Return runs the editor command instead of the default
    // opener.
    QCOMPARE(F->L.Starter.Log(), QStringList{"Start texteditor --new-window " + F->DocFile});
    // The key is taken before the view can turn it into activated, so no second command runs.
    QCOMPARE(activated.count(), 0); // consumed
}

void TstContextMenu::shortcutsFollowLastPopup() {
    F->RightClick(F->Root);
    // The last popup was for the list, which has no delete item, so Del shows no dialog.
    QTest::keyClick(&F->View, Qt::Key_Delete);
    QCOMPARE(F->L.Ui.Count(), 0);

    // Del stays off on a deletable entry until a popup for it.
    F->T.Nodes().SetSelected(F->Doc);
    QTest::keyClick(&F->View, Qt::Key_Delete);
    QCOMPARE(F->L.Ui.Count(), 0);
    F->RightClick(F->Doc);
    // Only after a popup for the deletable document does Del reach the delete command.
    QTest::keyClick(&F->View, Qt::Key_Delete); // the confirmation answers "Ja"
    QCOMPARE(F->L.Ui.Count(), 1);
    // Node paths join labels with '|'.
    QVERIFY(!F->T.Find("L|Plan"));
}

void TstContextMenu::refreshShortcut() {
    QTest::mouseClick(F->View.viewport(), Qt::LeftButton, {}, F->Center(F->Dir));
    // The double click fills the directory from disk, where only a.txt exists.
    QTest::mouseDClick(F->View.viewport(), Qt::LeftButton, {}, F->Center(F->Dir));
    QCOMPARE(F->Dir->ChildCount(), 1);
    // A second file appears on disk after the fill; the tree still shows one child.
    F->L.Doc("ordner/b.txt");
    F->RightClick(F->Dir->Child(0));
    // After a popup for the child, F5 refreshes its directory, which now lists both files.
    QTest::keyClick(&F->View, Qt::Key_F5);
    QCOMPARE(F->Dir->ChildCount(), 2);
}

QTEST_MAIN(TstContextMenu)
#include "tst_contextmenu.moc"
