#pragma once

#include "tree/NodeTree.h"

#include <QString>

#include <functional>

class TStdTree;

// Which buttons of the search toolbar are enabled; the toolbar mirrors it.
struct TSearchButtons {
    bool ClearSearch = false;       // btnClearSearch
    bool ClearAndBack = false;      // btnClearAndBack
    bool Refresh = false;           // btnRefresh
    bool ShowNode = false;          // btnShowNode
    bool ShowNodeExklusive = false; // btnShowNodeExklusive
    bool CloseOther = false;        // btnCloseOther
    friend bool operator==(const TSearchButtons&, const TSearchButtons&) = default;
};

// What the filter needs from parts it does not own. Each may stay empty.
struct TTreeFilterHooks {
    // Stores the note being edited into the selected entry, before a search deselects it.
    std::function<void()> StoreNote;
    // Empties the notes editor and makes it read-only, after a search deselected the node.
    std::function<void()> ClearNoteEditor;
    // The main window's busy state.
    std::function<void(bool)> SetBusy;
    // The text of the search box.
    std::function<QString()> SearchBoxText;
    // Empties the search box without running its change event (no timer starts).
    std::function<void()> ClearSearchBox;
};

// Search and filter of the tree: hides the nodes that do not contain a text (in the caption,
// optionally in the note) while keeping the path to every match, and the branch commands of
// the search toolbar. Follows the tree's filtered-visibility switch, whoever sets it.
class TTreeFilter final : private ITreeObserver {
public:
    explicit TTreeFilter(TStdTree& tree);
    ~TTreeFilter() override;
    TTreeFilter(const TTreeFilter&) = delete;
    TTreeFilter& operator=(const TTreeFilter&) = delete;

    TTreeFilterHooks Hooks;
    // Runs whenever the enabling of the toolbar buttons changes.
    std::function<void(const TSearchButtons&)> OnButtonsChanged;

    const QString& SearchText() const { return FSearchText; }
    bool FilterActiv() const { return FFilterActiv; }
    // The korPath of the entry selected when the current filtering began.
    const QString& PathBeforeSearch() const;
    // Remembers where "Filter löschen und zurück" returns to; enables it when not empty.
    void SetPathBeforeSearch(const QString& korPath);
    const TSearchButtons& Buttons() const { return FButtons; }
    // Check state of "Suche auch in den Texten".
    bool SucheInText() const { return FSucheInText; }
    void SetSucheInText(bool value) { FSucheInText = value; }

    // The search box text changed: by typing (the caller then starts the timer) or, without a
    // sender, by a program that only empties it.
    void cbSearchChange(const QString& text);
    // The timer ran out: filter with the text last seen.
    void FilterTimerTimer();
    // Enter on an entry of the history: filter with it at once.
    void RunHistoryEntry(const QString& text);
    void btnRefreshClick();
    // The check button toggled to `checked`.
    void btnSearchInTextClick(bool checked);
    void btnClearSearchClick();
    void btnClearAndBackClick();
    void btnCloseOtherClick() { CloseOtherBranches(nullptr); }
    void btnShowNodeClick();
    void btnShowNodeExklusiveClick();

    // Switches the filter state and the tree's filtered visibility.
    void SetFilterActiv(bool value);
    void ApplySearch(const QString& text);
    // Collapses everything except the path to the node (or the selected node) and ends the
    // filter. Also the command "Alle anderen Zweige schließen".
    void CloseOtherBranches(TTreeNode* node);
    // Shows only the node's branch: its ancestors and its whole subtree.
    void ShowBranchExclusive(TTreeNode* node);
    // Makes every node of the sibling chain from `firstNode` visible, with their subtrees.
    void UnhideSubtree(TTreeNode* firstNode);
    // Filters the sibling chain from `firstNode` and their descendants: a node shows when it or
    // a descendant matches, a match keeps its direct children, and with `expandAncestors` the
    // path to every shown node opens. An empty text shows everything.
    void FilterSiblings(TTreeNode* firstNode, const QString& text, bool expandAncestors);

private:
    struct TPattern;
    void Filter(TTreeNode* firstNode, const TPattern& pattern, bool expandAncestors);
    void CollapseAll();
    void SetButtons(const TSearchButtons& buttons);
    QString SearchBoxText() const;
    void ClearSearchBox();
    void SelectionChanged(TTreeNode* node) override;
    void VisibilityChanged() override;
    void TreeReset() override;

    TStdTree& FTree;
    QString FSearchText;
    bool FFilterActiv = false;
    bool FSucheInText = true;
    TSearchButtons FButtons;
};
