#include "tree/TreeFilter.h"

#include "entries/StdEntry.h"
#include "settings/KorSystemPar.h"
#include "tree/StdTree.h"

// The search text with its caption form, prepared once per run instead of once per entry.
struct TTreeFilter::TPattern {
    QString Text;
    QString Upper;
    bool SucheInText;
};

TTreeFilter::TTreeFilter(TStdTree& tree) : FTree(tree) {
    FTree.Tree().AddObserver(this);
    FFilterActiv = FTree.Tree().FilterVisible();
    const bool selected = FTree.Tree().Selected() != nullptr;
    FButtons.ClearSearch = FFilterActiv;
    FButtons.ShowNodeExklusive = selected;
    FButtons.CloseOther = selected;
}

TTreeFilter::~TTreeFilter() {
    FTree.Tree().RemoveObserver(this);
}

const QString& TTreeFilter::PathBeforeSearch() const {
    return FTree.SystemPar().FPathBeforeSearch;
}

QString TTreeFilter::SearchBoxText() const {
    return Hooks.SearchBoxText ? Hooks.SearchBoxText() : FSearchText;
}

void TTreeFilter::ClearSearchBox() {
    // A filter timer still running must not bring the old text back.
    FSearchText.clear();
    if (Hooks.ClearSearchBox)
        Hooks.ClearSearchBox();
}

void TTreeFilter::SetButtons(const TSearchButtons& buttons) {
    if (buttons == FButtons)
        return;
    FButtons = buttons;
    if (OnButtonsChanged)
        OnButtonsChanged(FButtons);
}

void TTreeFilter::cbSearchChange(const QString& text) {
    FSearchText = text;
}

void TTreeFilter::FilterTimerTimer() {
    ApplySearch(FSearchText);
    TSearchButtons b = FButtons;
    b.ShowNode = false;
    SetButtons(b);
}

void TTreeFilter::RunHistoryEntry(const QString& text) {
    FSearchText = text;
    ApplySearch(text);
}

void TTreeFilter::btnRefreshClick() {
    ApplySearch(SearchBoxText());
}

void TTreeFilter::btnSearchInTextClick(bool checked) {
    FSucheInText = checked;
    const QString text = SearchBoxText();
    if (!text.isEmpty())
        ApplySearch(text);
}

void TTreeFilter::SetFilterActiv(bool value) {
    FFilterActiv = value;
    FTree.Tree().SetFilterVisible(value);
    TSearchButtons b = FButtons;
    b.ClearSearch = value;
    b.ClearAndBack = !PathBeforeSearch().isEmpty();
    b.Refresh = !SearchBoxText().isEmpty();
    SetButtons(b);
}

void TTreeFilter::CollapseAll() {
    TNodeTree& t = FTree.Tree();
    for (int i = 0; i < t.TopLevelCount(); ++i)
        t.Collapse(t.TopLevel(i), true);
}

void TTreeFilter::ApplySearch(const QString& text) {
    TNodeTree& t = FTree.Tree();
    // A search that refines an active filter keeps the path the first one remembered.
    if (!FFilterActiv)
        FTree.SystemPar().FPathBeforeSearch = FTree.GetLastSelect();
    if (text.isEmpty()) {
        SetFilterActiv(false);
        if (t.Selected())
            CloseOtherBranches(t.Selected());
        else {
            TTreeUpdate bracket(t);
            CollapseAll();
        }
        return;
    }
    // The old hidden flags are not shown for a moment: the switch goes on inside the bracket.
    TTreeUpdate bracket(t);
    SetFilterActiv(true);
    if (t.Selected()) {
        if (Hooks.StoreNote)
            Hooks.StoreNote();
        t.SetSelected(nullptr);
        if (Hooks.ClearNoteEditor)
            Hooks.ClearNoteEditor();
    }
    FilterSiblings(t.FirstTopLevel(), text, true);
}

void TTreeFilter::FilterSiblings(TTreeNode* firstNode, const QString& text, bool expandAncestors) {
    Filter(firstNode, TPattern{text, TStdEntry::UpperAZ(text), FSucheInText}, expandAncestors);
}

void TTreeFilter::Filter(TTreeNode* firstNode, const TPattern& pattern, bool expandAncestors) {
    TNodeTree& t = FTree.Tree();
    const int first = firstNode ? firstNode->Index() : 0;
    TTreeNode* parent = firstNode ? firstNode->Parent() : nullptr;
    const int count = parent ? parent->ChildCount() : t.TopLevelCount();
    for (int i = first; firstNode && i < count; ++i) {
        TTreeNode* n = parent ? parent->Child(i) : t.TopLevel(i);
        const TStdEntry* e = n->Entry();
        const bool match =
            pattern.Text.isEmpty() || (e && e->FindText(pattern.Text, pattern.Upper, pattern.SucheInText));
        n->SetHidden(!match);
        if (n->HasChildren())
            // A match further down makes `n` visible again.
            Filter(n->Child(0), pattern, expandAncestors);
        if (!n->Hidden()) {
            // A matching container keeps its direct children; deeper nodes keep their own result.
            if (match)
                for (int c = 0; c < n->ChildCount(); ++c)
                    n->Child(c)->SetHidden(false);
            for (TTreeNode* a = n->Parent(); a; a = a->Parent()) {
                a->SetHidden(false);
                if (expandAncestors)
                    t.Expand(a);
            }
        }
        if (n->HasChildren()) {
            bool anyVisible = false;
            for (int c = 0; c < n->ChildCount() && !anyVisible; ++c)
                anyVisible = !n->Child(c)->Hidden();
            if (!anyVisible)
                t.Collapse(n, false);
        }
    }
}

void TTreeFilter::CloseOtherBranches(TTreeNode* node) {
    TNodeTree& t = FTree.Tree();
    if (!node)
        node = t.Selected();
    if (Hooks.SetBusy)
        Hooks.SetBusy(true);
    {
        TTreeUpdate bracket(t);
        ClearSearchBox();
        SetFilterActiv(false);
        CollapseAll();
        if (node) {
            for (TTreeNode* a = node; a; a = a->Parent())
                t.Expand(a);
            t.SetSelected(node);
        }
    }
    if (Hooks.SetBusy)
        Hooks.SetBusy(false);
}

void TTreeFilter::ShowBranchExclusive(TTreeNode* node) {
    if (!node)
        return;
    TNodeTree& t = FTree.Tree();
    TTreeUpdate bracket(t);
    ClearSearchBox();
    cbSearchChange(QString());
    t.SetFilterVisible(true);
    CollapseAll();
    t.ForEach([](TTreeNode& n) { n.SetHidden(true); });
    for (TTreeNode* a = node; a; a = a->Parent()) {
        a->SetHidden(false);
        t.Expand(a);
    }
    if (node->HasChildren())
        UnhideSubtree(node->Child(0));
    t.SetSelected(node);
    // The end of the bracket reports the switch; VisibilityChanged sets the state and buttons.
}

void TTreeFilter::UnhideSubtree(TTreeNode* firstNode) {
    if (!firstNode)
        return;
    TTreeNode* parent = firstNode->Parent();
    const int count = parent ? parent->ChildCount() : FTree.Tree().TopLevelCount();
    for (int i = firstNode->Index(); i < count; ++i) {
        TTreeNode* n = parent ? parent->Child(i) : FTree.Tree().TopLevel(i);
        n->SetHidden(false);
        if (n->HasChildren())
            UnhideSubtree(n->Child(0));
    }
}

void TTreeFilter::btnClearSearchClick() {
    TNodeTree& t = FTree.Tree();
    ClearSearchBox();
    if (t.Selected())
        CloseOtherBranches(t.Selected());
    else {
        TTreeUpdate bracket(t);
        SetFilterActiv(false);
        CollapseAll();
        ApplySearch(QString());
    }
    FTree.SystemPar().FPathBeforeSearch.clear();
    TSearchButtons b = FButtons;
    b.ClearAndBack = false;
    SetButtons(b);
}

void TTreeFilter::btnClearAndBackClick() {
    FTree.SetLastSelect(PathBeforeSearch());
    btnClearSearchClick();
    FTree.SystemPar().FPathBeforeSearch.clear();
    TSearchButtons b = FButtons;
    b.ClearAndBack = false;
    SetButtons(b);
}

void TTreeFilter::btnShowNodeClick() {
    TTreeNode* n = FTree.Tree().Selected();
    if (!n || !n->Entry() || !n->HasChildren())
        return;
    TTreeUpdate bracket(FTree.Tree());
    FilterSiblings(n->Child(0), QString(), false);
}

void TTreeFilter::btnShowNodeExklusiveClick() {
    ShowBranchExclusive(FTree.Tree().Selected());
}

void TTreeFilter::SelectionChanged(TTreeNode* node) {
    TSearchButtons b = FButtons;
    b.ShowNode = FFilterActiv && node;
    b.ShowNodeExklusive = node != nullptr;
    b.CloseOther = node != nullptr;
    SetButtons(b);
}

void TTreeFilter::VisibilityChanged() {
    // Follows the switch also when others set it (the favourites' exclusive display).
    SetFilterActiv(FTree.Tree().FilterVisible());
}

void TTreeFilter::TreeReset() {
    // A structural change inside a bracket reports no selection changes of its own.
    SelectionChanged(FTree.Tree().Selected());
}
