#pragma once

#include "commands/ListPopUpMain.h"

#include <QList>

#include <functional>

class IAssociationLookup;
class TStdEntry;
class TTreeNode;
class TUserPar;

// What the context menu depends on when it opens.
struct TContextMenuInput {
    // The selected nodes, after the target became the selected node; empty when nothing was
    // selected.
    QList<TTreeNode*> Selection;
    // The node the menu is for: the node under the mouse, else the selected node.
    TTreeNode* Target = nullptr;
    bool ShowRunAs = false; // user setting "Ausfuehren als im Kontextmenue"
    bool ShowCmd = true;    // user setting "DOS-Fenster oeffnen im Kontextmenue"
    // The editor command is the node's default (EditorIsDefault).
    bool EditorDefault = false;
    // GibSchreibRecht without message: may the node be changed (Add false) or get a child
    // entry (Add true)? Without it nothing may be changed.
    std::function<bool(TTreeNode*, bool Add)> WriteRight;
    // Whether the entry names a program (no "Öffnen mit"; "Ausführen als Adminstrator").
    // Without it only names ending in ".EXE" count.
    std::function<bool(const TStdEntry&)> IsExecutable;
    // The entry buffer may be pasted on the node.
    std::function<bool(TTreeNode*)> CanPasteBuffer;
    // The clipboard holds a path of an existing file or folder.
    std::function<bool()> ClipboardHoldsPath;
};

// The enabling rules of the context menu, applied to the state of the last popup.
class TContextMenuRules {
public:
    // Sets visibility, enabled state, the caption of ListPopUpOpen, its image and the default
    // item. The submenu items that a rule does not touch keep their state.
    static void Compute(const TContextMenuInput& in, TListPopUpMain& menu);

    // Whether the file's name ends in ".EXE", in any letter case.
    static bool HasExeExtension(const TStdEntry& e);

    // Whether a file entry (kinds 0 and 203) goes to the editor by default: its name matches an
    // editor pattern, or files without association open in the editor and its extension
    // (other than ".LNK") has none.
    static bool EditorIsDefault(const TStdEntry& e, const TUserPar& userPar,
                                const IAssociationLookup& associations);
};
