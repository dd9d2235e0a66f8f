#pragma once

#include "favorites/Favorites.h"

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
struct TSettingsHooks;
struct TToolbarPosition;
class TQtIconProvider;
class TkorTrayIcon;

// The favourites as the window shows them: buttons on the favourites toolbar, items in the
// tray menu before its fixed items, and the menu of the menu-bar button "Favoriten". All three
// mirror the one model; the toolbar's popup edits it.
class TFavoritesBar final : public QObject, private IFavoritesObserver {
    Q_OBJECT
public:
    // `start` starts an entry; `restore` brings the window back after a favourite chosen in
    // the tray was shown in the tree.
    TFavoritesBar(TFavorites& favorites, QToolBar* toolbar, TkorTrayIcon* tray, QAction* menuButton,
                  const TQtIconProvider& images, std::function<void(TTreeNode*)> start,
                  std::function<void()> restore, QObject* parent = nullptr);
    ~TFavoritesBar() override;

    // The toolbar's popup for element `index`, as it opens on a right click.
    QMenu* Popup(int index);
    QMenu* MenuButtonMenu() const { return FButtonMenu; }
    // A click on element `index`: from the toolbar, or from a menu (`fromTray`).
    void Click(int index, bool fromTray);
    // The actions of the favourites in the tray menu, in order.
    QList<QAction*> TrayActions() const { return FTrayActions; }

    // The favourites' lines in "Favoriten" and the toolbar's place in "ToolBar-TBToolbarFavorite":
    // the docks of the stored names become the window's toolbar areas; what Qt cannot show
    // (a floating toolbar) is written back as it was read.
    void ConnectSettings(TSettingsHooks& settings, QMainWindow* window);

private:
    void FavoritesChanged() override { Rebuild(); }
    void FavoriteChanged(int) override { Rebuild(); }
    void Rebuild();
    QIcon IconOf(int index) const;

    TFavorites& FFavorites;
    QToolBar* FToolbar;
    TkorTrayIcon* FTray;
    QAction* FMenuButton;
    QMenu* FButtonMenu;
    QMenu* FPopup;
    const TQtIconProvider& FImages;
    std::function<void(TTreeNode*)> FStart;
    std::function<void()> FRestore;
    QList<QAction*> FTrayActions;
    QList<TToolbarPosition> FToolbarPositions;
};
