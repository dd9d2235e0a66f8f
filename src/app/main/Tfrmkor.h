#pragma once

#include "icons/KorIcons.h"
#include "icons/QtIconProvider.h"
#include "main/DesktopServices.h"
#include "main/KorSession.h"
#include "system/XdgAutoStart.h"
#include "tree/TreeView.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QSplitter;
class QToolBar;
class QTreeView;
class QVBoxLayout;
class TCommandController;
class TContextMenu;
class TDirectoryFill;
class TGlobalHotKey;
class TListsMenu;
class TNoteTextReader;
class TNotesPane;
class TSearchToolbar;
class TTreeFilter;
class TTreeGestures;
class TTreeIcons;
class TTreeDragDrop;
class TFavorites;
class TFavoritesBar;
class TTreeEditing;
class TTreeModel;
class TTreeVisibility;
class TEntryEditing;
class TkorStatusBar;
class TkorTrayIcon;
class TTerminationSignals;

// The main window: wires the session's tree and lists to the widgets, lives in the
// notification area and forwards the user's commands.
class Tfrmkor final : public QMainWindow {
    Q_OBJECT
public:
    // Runs the start-up for the program file `exeName` (portable with "System/" beside it, or
    // installed with "System/" in "../share/kor/") with the services the program created.
    // `termination` delivers requests to end from outside, also those that come while the
    // start-up still runs.
    Tfrmkor(const QString& exeName, const TWindowServices& services,
            TTerminationSignals* termination = nullptr, QWidget* parent = nullptr);
    // The same with the desktop's own services, which the window then keeps.
    explicit Tfrmkor(const QString& exeName, TTerminationSignals* termination = nullptr,
                     QWidget* parent = nullptr);
    ~Tfrmkor() override;

    TkorSession& Session() { return *FSession; }
    TStdTree& StdTree() { return FSession->Tree; }
    QTreeView* TreeView() const { return FView; }
    TTreeModel* Model() const { return FModel.get(); }
    TNotesPane* Notes() const { return FNotes.get(); }
    TSearchToolbar* SearchToolbar() const { return FSearchToolbar.get(); }
    TTreeFilter& TreeFilter() const { return *FTreeFilter; }
    TCommandController& Commands() const { return *FCommands; }
    TEntryEditing& Editing() const;
    TTreeDragDrop& DragDrop() const { return *FDragDrop; }
    TFavorites& Favorites() const { return *FFavorites; }
    TFavoritesBar& FavoritesBar() const { return *FFavoritesBar; }
    QToolBar* FavoriteToolbar() const { return FFavoriteToolbar; }
    TContextMenu* ContextMenu() const { return FContextMenu.get(); }
    TTreeIcons& TreeIcons() const { return *FTreeIcons; }
    const TQtIconProvider& Images() const { return FImages; }
    QMenu* ListsMenu() const { return FListsMenu; }
    TkorStatusBar* StatusBar() const { return FStatusBar; }
    TkorTrayIcon* TrayIcon() const { return FTray; }
    QAction* MainMenuFavoriten() const { return FMainMenuFavoriten; }
    QSplitter* Splitter() const { return FSplitter; }
    bool ShellStart() const { return FShellStart; }
    // Opens help pages; tests replace it.
    void SetUrlOpener(std::function<void(const QUrl&)> opener) { FOpenUrl = std::move(opener); }

    // "Listen speichern" (Ctrl+S).
    void MainMenuListenSaveClick();
    // Restores the window from the notification area and brings it to the front.
    void ShowMainWindow();
    // The global hot key: hides the active window, else shows it.
    void HotKeyHotKey();
    // "Beenden": closes even when closing only hides the window.
    void MenuDateiBeendenClick();
    // The program is told to end (a signal, the session ends) and nobody may be there to
    // answer: open dialogs close, and once the start-up is done the window closes without
    // questions (lists saved, rescue copies for those that cannot be).
    void Terminate();
    void SetBusy(bool value);
    void ShowHelp(int context);
    void MainMenuHilfeInformationClick();
    // "Einstellungen": the settings dialog.
    void MainMenuDateiOptionClick();

signals:
    // The close query passed: the program ends, also while the tray icon is still shown.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Tfrmkor(const QString& exeName, std::unique_ptr<TDesktopServices> own, TTerminationSignals* termination,
            QWidget* parent);
    void Init(const QString& exeName, TTerminationSignals* termination);
    void CreateLayout();
    void CreateMenus();
    void CreateTree();
    void CreateShell();
    void CreateSearchBar();
    void CreateCommands();
    void ConnectSettings(TSettingsHooks& settings);
    // The program's images on the menus and toolbars.
    void ApplyImages();
    // "MemoHeight": the tree's height above the notes.
    void SetTreeHeight(int height);
    void ApplyExpansion();
    // Shows the expanded state the tree's nodes got inside an update bracket.
    void MirrorExpansion();
    bool CanHideToTray() const;
    void CloseUnattended();
    // The parts that follow the settings, at start-up and after every change.
    void SettingsChanged(TSettingsChanges what);
    void ApplyImageSize(int size);
    void ApplyAppearance();
    void ApplyHotKey();
    void ApplyExternalPrograms();
    // Why the global hot key does not work here; empty when it does.
    QString HotKeyNotice() const;
    // Whether the lists may be compared with the disk now: no dialog, edit or busy state, so
    // no node held by a running command can go.
    bool CanCheckDisk() const;
    // The window became active: lists and rights changed on disk are read again.
    void CheckDisk();

    std::unique_ptr<TDesktopServices> FOwnServices; // only when the window made its own
    TWindowServices FServices;
    TQtIconProvider FImages; // the shared image list
    TkorIcons FIcons{FImages, FServices.Platform};
    std::unique_ptr<TXdgAutoStart> FAutoStart;
    std::unique_ptr<TkorSession> FSession;
    // The parts below watch the session's tree and go before it, the last first.
    std::unique_ptr<TDirectoryFill> FDirFill;
    std::unique_ptr<TTreeFilter> FTreeFilter;
    std::unique_ptr<TNoteTextReader> FNoteTexts;
    std::unique_ptr<TTreeModel> FModel;
    std::unique_ptr<TNotesPane> FNotes;
    std::unique_ptr<TTreeVisibility> FTreeVisibility;
    std::unique_ptr<TFavorites> FFavorites;
    std::unique_ptr<TFavoritesBar> FFavoritesBar;
    std::unique_ptr<TTreeEditing> FTreeEditing;
    std::unique_ptr<TTreeDragDrop> FDragDrop;
    std::unique_ptr<TCommandController> FCommands;
    std::unique_ptr<TContextMenu> FContextMenu;
    std::unique_ptr<TTreeGestures> FGestures;
    std::unique_ptr<TTreeIcons> FTreeIcons;
    std::unique_ptr<TSearchToolbar> FSearchToolbar;
    std::unique_ptr<TListsMenu> FListsMenuMirror;
    TTreeView* FView = nullptr;
    QAction* FNotesSizeUp = nullptr;
    QAction* FNotesSizeDown = nullptr;
    QSplitter* FSplitter = nullptr;
    QWidget* FPanelNotiz = nullptr;
    QVBoxLayout* FPanelNotizLayout = nullptr;
    QWidget* FPanelSearch = nullptr;
    QToolBar* FFavoriteToolbar = nullptr;
    QMenu* FListsMenu = nullptr;
    QAction* FMainMenuFavoriten = nullptr;
    TkorStatusBar* FStatusBar = nullptr;
    TkorTrayIcon* FTray = nullptr;
    TGlobalHotKey* FHotKey = nullptr;
    std::function<void(const QUrl&)> FOpenUrl;
    int FPendingTreeHeight = -1;
    QPointer<QWidget> FFocusBeforeBusy;
    bool FApplyingExpansion = false;
    // A node was selected inside an update bracket: scrolled to once its path is shown.
    bool FScrollPending = false;
    bool FClosing = false;
    bool FQuitRequested = false;
    bool FShellStart = false;
    bool FStarted = false;
    bool FTerminating = false;
};
