// "Einstellungen" in the main window: the dialog opens from the menu, and what it changes
// applies at once: icons, look, context-menu captions, rights, and lists renamed on disk.
#include "FakeUi.h"
#include "LauncherFixture.h"
#include "PortableTree.h"
#include "TestFiles.h"

#include "appearance/Appearance.h"
#include "commands/ContextMenu.h"
#include "dialogs/FrmOption.h"
#include "dialogs/FrmOptionListen.h"
#include "entries/StdEntry.h"
#include "favorites/Favorites.h"
#include "main/Tfrmkor.h"
#include "services/DarkMode.h"
#include "settings/UserPar.h"
#include "shell/StatusBar.h"
#include "tree/TreeModel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <functional>

namespace {

using B = TRechteBaum;

// Reports the system as not dark, so the dark mode checked after choosing the Carbon style can
// only come from the settings dialog.
struct TLight final : IDarkMode {
    bool IsWindowsDarkMode() const override { return false; }
};

// The window with scripted dialogs; the login name administers the lists Projekte (writable
// for everyone) and Archiv (read-only).
struct TDesktop : TPortableTree {
    // Scripted dialogs: the rename test sets the answer with Answer() before each question and
    // reads the question back with Last().
    TFakeUi Ui;
    TLinuxPlatform Platform;
    TFakeAssociations Assoc;
    TRecordingStarter Starter;
    TLight Light;
    TDesktop() {
        // The login name gets write rights on Projekte and read rights on Archiv; each list has
        // its Std-<name>.Liste file under User/Listen, written next with one entry each.
        GrantLists({"Projekte=Schreiben", "Archiv=Lesen"});
        Put("User/Listen/Std-Projekte.Liste", ListWith("Angebot"));
        Put("User/Listen/Std-Archiv.Liste", ListWith("Alt"));
        // The file-manager role points to an app named Dateien.
        Starter.Roles[TDesktopRole::FileManager] = TLauncherFixture::App("Dateien", "dateien");
    }
    // Each test declares the TDesktop before its window, so the objects handed over here are
    // destroyed after the window.
    TWindowServices Services() { return {Ui, Platform, Assoc, &Light, Starter, nullptr}; }
};

// Looks one level deep: each top-level menu of the menu bar, then its actions by exact text;
// returns nullptr when nothing matches.
QAction* MenuItem(Tfrmkor& window, const QString& text) {
    for (QAction* menu : window.menuBar()->actions())
        if (menu->menu())
            for (QAction* a : menu->menu()->actions())
                if (a->text() == text)
                    return a;
    return nullptr;
}

// Opens the settings through the menu and lets `use` work in the dialog while it runs modally.
bool UseSettings(Tfrmkor& window, const std::function<void(TfrmOption&)>& use) {
    QAction* item = MenuItem(window, "Einstellungen");
    if (!item || !item->isEnabled())
        return false;
    bool seen = false;
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = qobject_cast<TfrmOption*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        use(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    item->trigger();
    return seen;
}

// Compares only top-level captions, so it finds lists, not entries; the nullptr for an unknown
// name is how the tests see that a list is gone.
TTreeNode* Root(Tfrmkor& window, const QString& name) {
    const TNodeTree& tree = window.StdTree().Tree();
    for (int i = 0; i < tree.TopLevelCount(); ++i)
        if (tree.TopLevel(i)->Text() == name)
            return tree.TopLevel(i);
    return nullptr;
}

// Captions of the lists menu, used to see lists appear, vanish or be renamed.
QStringList ListsMenu(Tfrmkor& window) {
    QStringList out;
    for (QAction* a : window.ListsMenu()->actions())
        out << a->text();
    return out;
}

} // namespace

class TestMainWindowSettings : public QObject {
    Q_OBJECT
private slots:
    void changesApplyWithoutRestart();
    void rightsAreReadAgain();
    void renamingAShownModifiedList();
};

// Image-size index 1 turns the 16-pixel icons into 24-pixel ones; the second tab of the
// external-program page names the file manager, whose name then shows in the caption Nautilus hier
// öffnen, compared without the & mnemonic marker.
void TestMainWindowSettings::changesApplyWithoutRestart() {
    TDesktop d;
    Tfrmkor window(d.Exe(), d.Services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.TreeView()->iconSize(), QSize(16, 16));
    QString notice;
    QVERIFY(UseSettings(window, [&](TfrmOption& dialog) {
        notice = dialog.findChild<QLabel*>("tsUserHotkeyHinweis")->text();
        dialog.findChild<QComboBox*>("tsUserImageSize")->setCurrentIndex(1);
        dialog.findChild<QComboBox*>("tsUserDarstellung")->setCurrentText("Carbon");
        dialog.findChild<QTabBar*>("frmOptionSysTCExtPgm")->setCurrentIndex(1);
        dialog.findChild<QLineEdit*>("frmOptionSysEdBez")->setText("Nautilus");
        dialog.btnOK()->click();
    }));
    // Offscreen no key can be grabbed: the dialog says so.
    QVERIFY2(notice.contains("X11"), qPrintable(notice));
    // Checked after the dialog closed, without reopening the window: tree view, image list, style
    // and the session's dark flag all follow the new values at once.
    QCOMPARE(window.TreeView()->iconSize(), QSize(24, 24));
    QCOMPARE(window.Images().ImageSize(), 24);
    QCOMPARE(TAppearance::CurrentStyle(), QString("Carbon"));
    QVERIFY(window.Session().UserPar.FIsDarkMode);
    QAction* dm = window.ContextMenu()->Menu()->findChild<QAction*>("ListPopUpDM");
    QVERIFY(dm);
    QCOMPARE(dm->text().remove('&'), QString("Nautilus hier öffnen"));
    window.close();
}

void TestMainWindowSettings::rightsAreReadAgain() {
    TDesktop d;
    Tfrmkor window(d.Exe(), d.Services());
    window.show();
    QVERIFY(Root(window, "Projekte")->Entry()->HasWritableRights());
    QVERIFY(UseSettings(window, [&](TfrmOption& dialog) {
        TOptionListen& l = *dialog.Listen();
        // Projekte starts writable; triggering the write action on its rights item leaves it
        // without write rights, as the check after Save shows.
        QVERIFY(l.Select({B::Gruppe, "Default", RechteImage::Liste, "Projekte"}));
        QVERIFY(l.tsListenOnContextPopUp(B::Gruppe));
        l.PopUpAction(TOptionListen::PopUpWrite)->trigger();
        // A list without any right disappears.
        QVERIFY(l.Select({B::Gruppe, "Default", RechteImage::Liste, "Archiv"}));
        QVERIFY(l.tsListenOnContextPopUp(B::Gruppe));
        l.PopUpAction(TOptionListen::PopUpDel)->trigger();
        dialog.btnSave()->click();
        // Applied while the dialog is still open.
        QVERIFY(!Root(window, "Projekte")->Entry()->HasWritableRights());
        QVERIFY(!Root(window, "Archiv"));
    }));
    // The lists menu loses Archiv too once the dialog is gone.
    QVERIFY(!ListsMenu(window).contains("Archiv"));
    QVERIFY(window.Session().UserPar.FWartung);
    window.close();
}

void TestMainWindowSettings::renamingAShownModifiedList() {
    TDesktop d;
    Tfrmkor window(d.Exe(), d.Services());
    window.show();
    // The node pointer is kept across the rename; the last check shows it is still the same
    // object, now under the renamed root.
    TTreeNode* angebot = Root(window, "Projekte")->Child(0);
    // A favourite on Angebot and a new entry Neu make Projekte modified, so renaming it must first
    // ask about saving.
    QVERIFY(window.Favorites().AddButton(angebot, true));
    window.StdTree().AddEntry(Root(window, "Projekte"), "Neu", "", true, 200);
    const QString folder = d.UserDir() + "Listen/";
    QVERIFY(UseSettings(window, [&](TfrmOption& dialog) {
        TOptionListen& l = *dialog.Listen();
        // Declined: the list keeps its changes and its file its name.
        d.Ui.Answer(DlgResult::No);
        // tsListenEdited returns whether the rename went ahead: false after No, true after Yes.
        QVERIFY(!l.tsListenEdited({B::Liste, "Projekte", 0, {}}, "Kunden"));
        QCOMPARE(d.Ui.Last().Instruction,
                 QString("Die Dokumentliste\r\nProjekte\r\nwurde modifiziert.\r\n\r\n"
                         "Soll diese gespeichert werden?"));
        QVERIFY(QFileInfo::exists(folder + "Std-Projekte.Liste"));
        QVERIFY(Root(window, "Projekte")->Entry()->Liste()->FModifiziert);
        // Saved, then renamed: tree, menu and favourite follow, the rights with them.
        d.Ui.Answer(DlgResult::Yes);
        QVERIFY(l.tsListenEdited({B::Liste, "Projekte", 0, {}}, "Kunden"));
        QVERIFY(!QFileInfo::exists(folder + "Std-Projekte.Liste"));
        // The renamed file carries the new entry, so the save ran before the file got its new
        // name.
        QVERIFY(ReadAll(folder + "Std-Kunden.Liste").contains("KurzInfo=Neu"));
        QVERIFY(Root(window, "Kunden"));
        QVERIFY(!Root(window, "Kunden")->Entry()->Liste()->FModifiziert);
        QVERIFY(ListsMenu(window).contains("Kunden"));
        QCOMPARE(window.Favorites().KorPath(0), QString("Kunden|Angebot"));
        // The rights tree in the dialog holds the right under the new name.
        QVERIFY(l.ItemOf({B::Gruppe, "Default", RechteImage::Liste, "Kunden"}));
        dialog.btnOK()->click();
    }));
    // The rights were read again: the list is still there and writable.
    QVERIFY(Root(window, "Kunden"));
    QVERIFY(Root(window, "Kunden")->Entry()->HasWritableRights());
    QCOMPARE(angebot->Parent(), Root(window, "Kunden"));
    QVERIFY(!ListsMenu(window).contains("Projekte"));
    window.close();
}

QTEST_MAIN(TestMainWindowSettings)
#include "tst_mainwindow_settings.moc"
