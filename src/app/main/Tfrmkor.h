#pragma once

#include "dialogs/QtUiServices.h"
#include "launch/ProcessStarter.h"
#include "launch/XdgAssociations.h"
#include "main/KorSession.h"
#include "services/IconService.h"
#include "system/LinuxPlatform.h"
#include "system/PortalDarkMode.h"
#include "system/XdgAutoStart.h"

#include <QMainWindow>

#include <memory>

class QTreeView;
class TTreeModel;
class TListsMenu;

// The main window: wires the session's tree and lists to the widgets and forwards the
// user's commands.
class Tfrmkor final : public QMainWindow {
    Q_OBJECT
public:
    // Runs the start-up for the program file `exeName` (its folder holds "System/").
    explicit Tfrmkor(const QString& exeName, QWidget* parent = nullptr);
    ~Tfrmkor() override;

    TkorSession& Session() { return *FSession; }
    TStdTree& StdTree() { return FSession->Tree; }
    QTreeView* TreeView() const { return FView; }
    TTreeModel* Model() const { return FModel; }
    QMenu* ListsMenu() const { return FListsMenu; }

    // "Listen speichern" (Ctrl+S).
    void MainMenuListenSaveClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    void CreateTree();
    void ApplyExpansion();
    void ShowHelp(int context);
    void ShowAbout();

    TQtUiServices FUi;
    TLinuxPlatform FPlatform;
    TXdgAssociations FAssociations;
    TPortalDarkMode FDarkMode;
    TProcessStarter FStarter;
    IIconService FIcons;
    std::unique_ptr<TXdgAutoStart> FAutoStart;
    std::unique_ptr<TkorSession> FSession;
    TTreeModel* FModel = nullptr;
    QTreeView* FView = nullptr;
    QMenu* FListsMenu = nullptr;
    TListsMenu* FListsMenuMirror = nullptr;
    bool FClosing = false;
};
