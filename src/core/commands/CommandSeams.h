#pragma once

#include <functional>

class TTreeNode;

// The commands of the context menu that other parts of the program carry out. An unset
// function does nothing (and an unset test answers no).
struct TCommandSeams {
    // 1080, after the user confirmed: remove the entry from its list.
    std::function<void(TTreeNode*)> DeleteEntry;
    // 1081: rename the entry in place.
    std::function<void(TTreeNode*)> RenameEntry;
    // 1082 cut, 1083 paste, 1084 copy: the entry buffer.
    std::function<void(int tag, TTreeNode*)> EntryBuffer;
    // 1100: the properties dialog.
    std::function<void(TTreeNode*)> ShowEntryProperties;
    // 1400 copy path, 1401 paste path as a new entry, 1403 copy name.
    std::function<void(int tag, TTreeNode*)> ClipboardPath;
    // 100, 101, 201, 1002, 1005, 1006, 1008, 1009, 1013, 1015, 1102: a new entry below or next
    // to the node; `alt` is the Alt key during a drop (1009).
    std::function<void(int tag, TTreeNode*, bool alt)> NewEntry;
    // 1205: collapse all other branches and show the node.
    std::function<void(TTreeNode*)> CloseOtherBranches;
    // "Nur diesen Zweig anzeigen".
    std::function<void(TTreeNode*)> ShowBranchExclusive;
    // "Zu Favoriten hinzufügen".
    std::function<void(TTreeNode*)> AddFavorite;

    // The entry buffer may be pasted on the node.
    std::function<bool(TTreeNode*)> CanPasteBuffer;
    // The clipboard holds the path of an existing file or folder.
    std::function<bool()> ClipboardHoldsPath;
    // The node files were dropped on (the target of 1009).
    std::function<TTreeNode*()> DragParentNode;
};

// The main window's busy state. Unset, the controller keeps the flag itself.
struct TBusyHooks {
    std::function<bool()> IsBusy;      // FShellStart
    std::function<void(bool)> SetBusy; // switches it; calls do not nest
};
