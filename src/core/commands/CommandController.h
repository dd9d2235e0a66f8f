#pragma once

#include "commands/EntryExecution.h"
#include "commands/ListPopUpMain.h"

#include <QList>

#include <functional>
#include <memory>

class IAssociationLookup;
class TEntryEditing;
class TFavorites;
class TTreeFilter;
struct TContextMenuInput;
class IProcessStarter;
class IUiServices;
class TDirectoryFill;
class TPgmExtern;
class TStdTree;
class TTreeNode;

// The main window's busy state. Unset, the controller keeps the flag itself.
struct TBusyHooks {
    std::function<bool()> IsBusy;      // FShellStart
    std::function<void(bool)> SetBusy; // switches it; calls do not nest
};

// The commands on the tree: the context menu with its rules, the single command routine
// every menu item, shortcut, double click and Enter ends in, and the activation of entries.
class TCommandController {
public:
    struct TServices {
        TStdTree& Tree;
        TDirectoryFill& DirectoryFill;
        IUiServices& Ui;
        IProcessStarter& Starter;
        const IAssociationLookup& Associations;
        TEntryEditing& Editing;
        TTreeFilter& Filter;
        // "Zu Favoriten hinzufügen" pins here; without favourites the item is not offered.
        TFavorites* Favorites = nullptr;
    };

    // Without a launcher nothing is started.
    TCommandController(const TServices& services, TPgmExtern* launcher);
    ~TCommandController();
    TCommandController(const TCommandController&) = delete;
    TCommandController& operator=(const TCommandController&) = delete;

    TListPopUpMain& ListPopUpMain() { return FMenu; }
    const TListPopUpMain& ListPopUpMain() const { return FMenu; }
    TBusyHooks Busy;

    // Makes a program's start folder the current directory; QDir::setCurrent unless replaced.
    void SetCurrentDirHook(std::function<bool(const QString&)> hook);

    // Captions and images of the external-program items; `imageOf` gives the image of a
    // program path.
    void SetUtlExternPgm(const std::function<int(const QString&)>& imageOf = {});

    bool FShellStart() const;
    void SetBusy(bool value);

    // The tree's gestures: double click and Enter, for every selected node.
    void StdElTreeDblClick();
    void StdElTreeKeyPress();

    void ActivateEntry(TTreeNode* node);
    void RunDefaultCommand(TTreeNode* node);
    // Makes "Öffnen" or the editor command the default for the node (none: the selected one).
    void StdTreeGetSelectedIndex(TTreeNode* node);

    // Before the menu opens, for the node under the mouse (none: the selected node). False when
    // nothing is selected: no menu opens.
    bool StdElTreeContextPopup(TTreeNode* nodeAtMouse);
    // A click on an item or its shortcut. An item the last popup left hidden or disabled does
    // nothing.
    void ListPopUpHandler(int item);
    // Whether the part that carries out the item's command is there. An item without one is
    // never offered: no question that then does nothing.
    bool Built(int item) const;
    // Hides and disables the items that are not built, and submenus left without an item.
    void HideUnbuilt();
    // Carries out the command `tag` on `node` (none: the selected node).
    void ExecuteCommand(int tag, TTreeNode* node = nullptr);

    // The selected nodes, in the order the tree reports them.
    QList<TTreeNode*> SelectedNodes() const;

private:
    class TWatch;
    void WindowsProperties(TTreeNode* node);
    TContextMenuInput MenuInput(TTreeNode* target, const QList<TTreeNode*>& selection) const;

    TServices FServices;
    TPgmExtern* FLauncher;
    std::unique_ptr<TEntryExecution> FExecution;
    std::function<bool(const QString&)> FSetCurrentDir;
    TListPopUpMain FMenu;
    bool FBusy = false;
    std::shared_ptr<TWatch> FWatch;
};
