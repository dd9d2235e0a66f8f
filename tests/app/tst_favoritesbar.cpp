// The favourites in the window: toolbar, tray items, the menu-bar button, the popup, restarts.
#include "FakeUi.h"
#include "LauncherFixture.h"
#include "PortableTree.h"
#include "WindowNodes.h"

#include "commands/ContextMenu.h"
#include "editing/EntryEditing.h"
#include "entries/StdEntry.h"
#include "favorites/Favorites.h"
#include "favorites/FavoritesBar.h"
#include "main/Tfrmkor.h"
#include "settings/QZIniFile.h"
#include "shell/TrayIcon.h"
#include "tree/TreeModel.h"

#include <QMenu>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

using namespace PopUp;

using namespace WindowNodes;

namespace {

// "Projekte" (writable): a document "Plan", a group "Kunden & Partner" with a note "Angebot";
// "Archiv" (read-only): a note "Alt".
struct TInstallation : TPortableTree {
    // Written as a member initializer before the constructor body; Plan holds the full file path
    // that the starter log is compared with.
    QString Plan = WriteFile("daten/plan.odt", "x");
    TInstallation() {
        GrantLists({"Projekte=Schreiben", "Archiv=Lesen"});
        // Entries are separated by "*EndEntry" lines with CRLF endings; the lines indented by one
        // space form "Angebot" inside the group above them.
        Put("User/Listen/Std-Projekte.Liste",
            ("*EndEntry\r\nKurzInfo=Plan\r\nArt     =0\r\nName    =plan.odt\r\nPfad    =" + Path() +
             "/daten/\r\n*EndEntry\r\nKurzInfo=Kunden & Partner\r\nArt     =200\r\n"
             "*EndEntry\r\n KurzInfo=Angebot\r\n Art     =240\r\n *EndEntry\r\n")
                .toUtf8());
        Put("User/Listen/Std-Archiv.Liste", "*EndEntry\r\nKurzInfo=Alt\r\nArt     =240\r\n*EndEntry\r\n");
    }
    // The favourites' lines in the user's settings file.
    QStringList StoredFavorites() const {
        // The user's settings file is named after the login name.
        const TQZIniFile ini(UserDir() + "Ini-User/" + TLinuxPlatform().LoginName() + ".INI", false);
        QStringList lines;
        // Section "Favoriten" holds the count under "Anzahl" and one node path under each key from
        // 0 to count - 1.
        for (int i = 0; i < ini.ReadInteger("Favoriten", "Anzahl", 0); ++i)
            lines << ini.ReadString("Favoriten", QString::number(i), "");
        return lines;
    }
};

struct TFakeDesktop {
    TFakeUi Ui;
    TLinuxPlatform Platform;
    TFakeAssociations Assoc;
    TRecordingStarter Starter;
    TWindowServices Services() { return {Ui, Platform, Assoc, nullptr, Starter, nullptr}; }
};

// Pins the node through the context menu, as the user does.
void Pin(Tfrmkor& window, const QString& korPath) {
    TTreeNode* node = Find(window, korPath);
    QVERIFY2(node, qPrintable(korPath));
    // Every ancestor is expanded so that the node gets a visual rectangle to click on.
    for (TTreeNode* p = node->Parent(); p; p = p->Parent())
        window.TreeView()->expand(window.Model()->IndexOf(p));
    QTreeView* view = window.TreeView();
    view->setCurrentIndex(window.Model()->IndexOf(node));
    const QPoint at = view->visualRect(view->currentIndex()).center();
    // The popup sets up the menu's actions for the current node; it is closed again and the pin
    // action is triggered as if the user had chosen it.
    QVERIFY(window.ContextMenu()->Popup(at, true, view->viewport()->mapToGlobal(at)));
    window.ContextMenu()->Menu()->close();
    window.ContextMenu()->Action(ListPopUpAddFavorite)->trigger();
}

QStringList ButtonTexts(Tfrmkor& window) {
    QStringList out;
    for (QAction* a : window.FavoriteToolbar()->actions())
        out << (a->isSeparator() ? QString("-") : a->text());
    return out;
}

// Clicks the item of the toolbar's popup for element `index` whose caption begins with `text`.
void Choose(TFavoritesBar& bar, int index, const QString& text) {
    for (QAction* a : bar.Popup(index)->actions())
        if (a->text().startsWith(text)) {
            a->trigger();
            return;
        }
    // QFAIL records the failure and returns from this helper only; the caller goes on.
    QFAIL(qPrintable("no item " + text));
}

// Toggles the list in "Anzeige".
void ToggleList(Tfrmkor& window, const QString& name) {
    // Every action whose text matches exactly is triggered.
    for (QAction* a : window.ListsMenu()->actions())
        if (a->text() == name)
            a->trigger();
}

} // namespace

class TestFavoritesBar : public QObject {
    Q_OBJECT
private slots:
    void hiddenWithoutFavorites();
    void pinShowsEverywhere();
    void clicksStartOrShow();
    void popupFollowsTheRules();
    void renamedAndDeletedEntries();
    void survivesRestartsWithAHiddenList();
};

void TestFavoritesBar::hiddenWithoutFavorites() {
    TInstallation inst;
    TFakeDesktop desktop;
    Tfrmkor window(inst.Exe(), desktop.Services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // With no favourites the toolbar, the menu-bar button and the tray items all stay absent.
    QVERIFY(!window.FavoriteToolbar()->isVisible());
    QVERIFY(!window.MainMenuFavoriten()->isVisible());
    QVERIFY(window.FavoritesBar().TrayActions().isEmpty());
}

void TestFavoritesBar::pinShowsEverywhere() {
    TInstallation inst;
    TFakeDesktop desktop;
    Tfrmkor window(inst.Exe(), desktop.Services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Pin(window, "Projekte|Kunden & Partner");
    Pin(window, "Projekte|Plan");
    Pin(window, "Projekte|Plan"); // already pinned: nothing
    QVERIFY(window.FavoriteToolbar()->isVisible());
    QVERIFY(window.MainMenuFavoriten()->isVisible());
    // "&" shows as itself, not as a mnemonic.
    QCOMPARE(ButtonTexts(window), (QStringList{"Kunden && Partner", "Plan"}));
    // In the tray menu before its fixed items; the menu-bar button's menu holds them alone.
    const QList<QAction*> tray = window.TrayIcon()->TrayMenuPopup()->actions();
    // The last favourite in the tray menu sits directly before the history separator.
    QCOMPARE(tray.indexOf(window.FavoritesBar().TrayActions().last()) + 1,
             tray.indexOf(window.TrayIcon()->HistoryTrenner()));
    // Two favourites give exactly two actions in the menu-bar button's menu.
    QCOMPARE(window.FavoritesBar().MenuButtonMenu()->actions().size(), 2);
    QVERIFY(Find(window, "Projekte|Plan")->Entry()->FIsFavorite);
}

void TestFavoritesBar::clicksStartOrShow() {
    TInstallation inst;
    TFakeDesktop desktop;
    Tfrmkor window(inst.Exe(), desktop.Services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Pin(window, "Projekte|Kunden & Partner|Angebot");
    Pin(window, "Projekte|Plan");
    // The node selected before the click is what the way back must lead to.
    window.TreeView()->setCurrentIndex(window.Model()->IndexOf(Find(window, "Archiv|Alt")));

    // A note: shown in the tree, with the way back to the node selected before.
    window.FavoriteToolbar()->actions().first()->trigger();
    QCOMPARE(window.StdTree().Tree().Selected(), Find(window, "Projekte|Kunden & Partner|Angebot"));
    // The way back is stored as the node path of the earlier selection.
    QCOMPARE(window.Session().SystemPar.FPathBeforeSearch, QString("Archiv|Alt"));

    // A document from the tray while the window is hidden: it opens, the window stays hidden.
    window.hide();
    window.FavoritesBar().TrayActions().last()->trigger();
    QCOMPARE(desktop.Starter.Log(), QStringList{"OpenDefault " + inst.Plan});
    QVERIFY(!window.isVisible());
    // A note from the tray brings the window back.
    window.FavoritesBar().TrayActions().first()->trigger();
    QVERIFY(window.isVisible());
}

void TestFavoritesBar::popupFollowsTheRules() {
    TInstallation inst;
    TFakeDesktop desktop;
    Tfrmkor window(inst.Exe(), desktop.Services());
    // The window is never shown here; pinning and the popups work without it.
    Pin(window, "Projekte|Plan");
    Pin(window, "Projekte|Kunden & Partner");
    Pin(window, "Archiv|Alt");
    TFavoritesBar& bar = window.FavoritesBar();
    const auto items = [&](int index) {
        QStringList out;
        for (QAction* a : bar.Popup(index)->actions())
            if (!a->isSeparator())
                out << a->text() + (a->isEnabled() ? "" : " (aus)");
        return out;
    };
    // Element 1 is "Kunden & Partner"; removing a separator is disabled because none follows it,
    // and the caption doubles the "&".
    QCOMPARE(items(1),
             (QStringList{"Kunden && Partner entfernen", "Nach oben schieben", "Nach unten schieben",
                          "An erste Stelle schieben", "An letzte Stelle schieben", "Position anzeigen",
                          "Trenner einfügen", "Trenner entfernen (aus)"}));
    // The separator goes right after element 1.
    Choose(bar, 1, "Trenner einfügen");
    QCOMPARE(ButtonTexts(window), (QStringList{"Plan", "Kunden && Partner", "-", "Alt"}));
    QVERIFY(items(1).contains("Trenner einfügen (aus)"));
    QVERIFY(items(1).contains("Trenner entfernen"));
    // The separator counts as an element, so index 3 is "Alt", the last one, which cannot take a
    // separator after it.
    QVERIFY(items(3).contains("Trenner einfügen (aus)")); // the last one
    // Moving "Alt" to the front leaves the separator after "Kunden && Partner", which now ends the
    // bar.
    Choose(bar, 3, "An erste Stelle schieben");
    QCOMPARE(ButtonTexts(window), (QStringList{"Alt", "Plan", "Kunden && Partner", "-"}));
    Choose(bar, 0, "Alt entfernen");
    QCOMPARE(ButtonTexts(window), (QStringList{"Plan", "Kunden && Partner", "-"}));
}

void TestFavoritesBar::renamedAndDeletedEntries() {
    TInstallation inst;
    TFakeDesktop desktop;
    Tfrmkor window(inst.Exe(), desktop.Services());
    Pin(window, "Projekte|Kunden & Partner|Angebot");
    // Renaming the note updates the button's text, its tooltip and the stored path.
    window.Editing().EndEditItem(Find(window, "Projekte|Kunden & Partner|Angebot"), "Anfrage");
    QCOMPARE(ButtonTexts(window), QStringList{"Anfrage"});
    QCOMPARE(window.FavoriteToolbar()->actions().first()->toolTip(), QString("Anfrage"));
    QCOMPARE(window.Favorites().GetkorPathListe(), QStringList{"Projekte|Kunden & Partner|Anfrage"});
    // Deleting the group that holds the favourite leaves its button in place.
    window.Editing().DeleteEntries({Find(window, "Projekte|Kunden & Partner")});
    QCOMPARE(ButtonTexts(window), QStringList{"Anfrage"});
    window.FavoriteToolbar()->actions().first()->trigger();
    // The button for the deleted entry only reports that it is not found.
    QCOMPARE(desktop.Ui.Last().Instruction, QString("Eintrag nicht gefunden"));
}

// A list hidden in "Anzeige" keeps its favourites through two starts, and they work again
// once it is shown.
void TestFavoritesBar::survivesRestartsWithAHiddenList() {
    // The installation outlives three windows, each with a fresh fake desktop, so settings carry
    // over between starts.
    TInstallation inst;
    {
        TFakeDesktop desktop;
        Tfrmkor window(inst.Exe(), desktop.Services());
        Pin(window, "Archiv|Alt");
        Pin(window, "Projekte|Plan");
        ToggleList(window, "Archiv");
        // The hidden list's nodes are gone from the tree, but their favourites keep their buttons.
        QVERIFY(!Find(window, "Archiv|Alt"));
        QCOMPARE(ButtonTexts(window), (QStringList{"Alt", "Plan"}));
        QVERIFY(window.close());
    }
    // By the time the window is closed and destroyed, both favourites are in the settings file,
    // the hidden one included.
    QCOMPARE(inst.StoredFavorites(), (QStringList{"Archiv|Alt", "Projekte|Plan"}));
    {
        TFakeDesktop desktop;
        Tfrmkor window(inst.Exe(), desktop.Services());
        // Started again with the list still hidden, the favourites come back in the same order.
        QCOMPARE(ButtonTexts(window), (QStringList{"Alt", "Plan"}));
        QVERIFY(window.close());
    }
    QCOMPARE(inst.StoredFavorites(), (QStringList{"Archiv|Alt", "Projekte|Plan"}));
    TFakeDesktop desktop;
    Tfrmkor window(inst.Exe(), desktop.Services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Showing the list again lets the first button find "Alt" without any message.
    ToggleList(window, "Archiv");
    window.FavoriteToolbar()->actions().first()->trigger();
    QCOMPARE(window.StdTree().Tree().Selected(), Find(window, "Archiv|Alt"));
    QCOMPARE(desktop.Ui.Count(), 0);
}

QTEST_MAIN(TestFavoritesBar)
#include "tst_favoritesbar.moc"
