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

void TTreeFilter::SetPathBeforeSearch(const QString& korPath) {
    FTree.SystemPar().FPathBeforeSearch = korPath;
    TSearchButtons b = FButtons;
    b.ClearAndBack = !korPath.isEmpty();
    SetButtons(b);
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
    if (!firstNode)
        return;
    TNodeTree& t = FTree.Tree();
    // A depth-first walk with its path on the heap, so any depth of nesting works. A frame is
    // one sibling chain; its current node has been matched and waits for its children.
    struct TFrame {
        TTreeNode* Parent; // none for the top level
        int Index;
        int End;
        bool Match;
    };
    const int walkLevel = firstNode->Level();
    const auto nodeAt = [&](const TFrame& f) {
        return f.Parent ? f.Parent->Child(f.Index) : t.TopLevel(f.Index);
    };
    // After its children: a shown node shows its path, and a node without shown children closes.
    const auto finish = [&](TTreeNode* n, bool match) {
        if (!n->Hidden()) {
            // A matching container keeps its direct children; deeper nodes keep their own result.
            if (match)
                for (int c = 0; c < n->ChildCount(); ++c)
                    n->Child(c)->SetHidden(false);
            for (TTreeNode* a = n->Parent(); a; a = a->Parent()) {
                // An ancestor inside the walk that is shown and open shows its own path when it
                // is finished; stopping there keeps deep lists linear.
                if (a->Level() >= walkLevel && !a->Hidden() && (!expandAncestors || a->Expanded()))
                    break;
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
    };

    TTreeNode* parent = firstNode->Parent();
    std::vector<TFrame> frames{
        {parent, firstNode->Index(), parent ? parent->ChildCount() : t.TopLevelCount(), false}};
    while (!frames.empty()) {
        TFrame& f = frames.back();
        if (f.Index >= f.End) {
            frames.pop_back();
            if (!frames.empty()) {
                finish(nodeAt(frames.back()), frames.back().Match);
                ++frames.back().Index;
            }
            continue;
        }
        TTreeNode* n = nodeAt(f);
        const TStdEntry* e = n->Entry();
        f.Match =
            pattern.Text.isEmpty() || (e && e->FindText(pattern.Text, pattern.Upper, pattern.SucheInText));
        n->SetHidden(!f.Match);
        if (n->HasChildren()) {
            // A match further down makes `n` visible again.
            frames.push_back({n, 0, n->ChildCount(), false});
            continue;
        }
        finish(n, f.Match);
        ++f.Index;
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
    for (TTreeNode* n = firstNode; n; n = n->NextSibling())
        TNodeTree::ForEachIn(*n, [](TTreeNode& d) { d.SetHidden(false); });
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
