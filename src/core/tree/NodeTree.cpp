/*
 * Keeps a tree of owned nodes under an invisible root and reports each change to registered
 * observers. Every structural change (insert, delete, move, sort) calls StructureChanging first.
 * Outside an update bracket it returns true, and the caller sends paired about-to and done
 * notifications. Inside a bracket, the first change announces one reset, which EndUpdate then
 * sends, followed by any pending visibility and expansion reports. Nodes reach the tree through
 * their FTree pointer to report changes, and the tree keeps FCount, FSelected and each node's
 * FIndex and FLevel in step as nodes come and go.
 */
#include "tree/NodeTree.h"

#include "entries/StdEntry.h"

#include <algorithm>

// ---- TTreeNode ----

TTreeNode::TTreeNode(TNodeTree* tree, TTreeNode* parent, const QString& text)
    : FTree(tree), FParent(parent), FText(text), FLevel(parent ? parent->FLevel + 1 : -1) {}

TTreeNode::~TTreeNode() {
    // Descendants go one after another rather than nested, so no depth of list overflows the
    // stack.
    std::vector<std::unique_ptr<TTreeNode>> pending = std::move(FChildren);
    // Each popped node hands its children to the list before it dies, so its own destructor finds
    // FChildren empty and never recurses.
    while (!pending.empty()) {
        std::unique_ptr<TTreeNode> n = std::move(pending.back());
        pending.pop_back();
        for (auto& c : n->FChildren)
            pending.push_back(std::move(c));
        // Drops the null pointers left behind by the moves.
        n->FChildren.clear();
    }
}

void TTreeNode::SetText(const QString& text) {
    if (text == FText)
        return;
    FText = text;
    Changed();
}

void TTreeNode::SetEntry(std::unique_ptr<TStdEntry> entry) {
    FEntry = std::move(entry);
}

TTreeNode* TTreeNode::Parent() const {
    // Top-level nodes hold the root as FParent; Outer turns it into null.
    return FParent ? FTree->Outer(FParent) : nullptr;
}

TTreeNode* TTreeNode::TopLevelAncestor() {
    TTreeNode* n = this;
    while (n->Parent())
        n = n->Parent();
    return n;
}

TTreeNode* TTreeNode::NextSibling() const {
    // Uses FParent rather than Parent(), so top-level nodes find their siblings under the root
    // too.
    if (!FParent || FIndex + 1 >= FParent->ChildCount())
        return nullptr;
    return FParent->Child(FIndex + 1);
}

bool TTreeNode::IsDescendantOf(const TTreeNode* ancestor) const {
    for (const TTreeNode* n = Parent(); n; n = n->Parent())
        if (n == ancestor)
            return true;
    return false;
}

void TTreeNode::SetImageIndex(int index) {
    if (index != FImageIndex) {
        FImageIndex = index;
        Changed();
    }
}

void TTreeNode::SetOverlayIndex(int index) {
    if (index != FOverlayIndex) {
        FOverlayIndex = index;
        Changed();
    }
}

// Goes through HiddenChanged instead of Changed, so a bracket folds many flag changes into one
// VisibilityChanged.
void TTreeNode::SetHidden(bool hidden) {
    if (hidden != FHidden) {
        FHidden = hidden;
        FTree->HiddenChanged(this);
    }
}

void TTreeNode::SetForceButtons(bool force) {
    if (force != FForceButtons) {
        FForceButtons = force;
        Changed();
    }
}

// FIndex must match the vector position, so every insert, erase and sort renumbers from the first
// shifted row.
void TTreeNode::Renumber(int from) {
    for (int i = from; i < ChildCount(); ++i)
        FChildren[size_t(i)]->FIndex = i;
}

void TTreeNode::Changed() {
    FTree->NotifyChanged(this);
}

// ---- TNodeTree ----

TNodeTree::TNodeTree() : FRoot(new TTreeNode(this, nullptr, QString())) {}

TNodeTree::~TNodeTree() {
    // Whoever installed hooks may already be gone; the nodes just go.
    FDeletionHooks.clear();
    FObservers.clear();
    FSelected = nullptr;
    FRoot.reset();
}

TTreeNode* TNodeTree::AddChild(TTreeNode* parent, const QString& text) {
    return InsertChild(parent, Top(parent)->ChildCount(), text);
}

// Out-of-range rows are clamped: -5 inserts first, 99 appends. Observers get `parent` as passed,
// so it is null for the top level.
TTreeNode* TNodeTree::InsertChild(TTreeNode* parent, int index, const QString& text) {
    TTreeNode* p = Top(parent);
    index = std::clamp(index, 0, p->ChildCount());
    const bool single = StructureChanging();
    if (single)
        Notify([&](ITreeObserver* o) { o->NodesAboutToBeInserted(parent, index, index); });
    auto node = std::unique_ptr<TTreeNode>(new TTreeNode(this, p, text));
    TTreeNode* raw = node.get();
    p->FChildren.insert(p->FChildren.begin() + index, std::move(node));
    p->Renumber(index);
    // FCount counts every node except the root.
    ++FCount;
    if (single)
        Notify([&](ITreeObserver* o) { o->NodesInserted(parent, index, index); });
    return raw;
}

void TNodeTree::RunDeletionHooks(TTreeNode& node) {
    // Children before their parent, in child order, as the tree removes them.
    ForEachPostOrder(node, [this](TTreeNode& n) {
        if (n.Entry())
            for (const DeletionHook& hook : FDeletionHooks)
                hook(n);
    });
}

void TNodeTree::ForgetSubtree(TTreeNode& node) {
    ForEachIn(node, [this](TTreeNode&) { --FCount; });
}

// The order matters. Hooks run while the subtree is still linked, and the selection is checked
// while parent links still exist. Erasing the owning pointer then destroys the nodes and their
// entries, so `node` must not be used afterwards.
void TNodeTree::Delete(TTreeNode* node) {
    if (!node || node == FRoot.get())
        return;
    TTreeNode* p = node->FParent;
    TTreeNode* parent = Outer(p);
    const int row = node->FIndex;
    RunDeletionHooks(*node);
    const bool selectionGone = FSelected && (FSelected == node || FSelected->IsDescendantOf(node));
    const bool single = StructureChanging();
    if (single)
        Notify([&](ITreeObserver* o) { o->NodesAboutToBeRemoved(parent, row, row); });
    if (selectionGone)
        FSelected = nullptr;
    ForgetSubtree(*node);
    p->FChildren.erase(p->FChildren.begin() + row);
    p->Renumber(row);
    if (single)
        Notify([&](ITreeObserver* o) { o->NodesRemoved(parent, row, row); });
    // The selection loss is reported last, once the rows are gone. While a reset is pending, no
    // SelectionChanged is sent.
    if (selectionGone && !FResetPending)
        Notify([](ITreeObserver* o) { o->SelectionChanged(nullptr); });
}

bool TNodeTree::Move(TTreeNode* node, TTreeNode* newParent, int index) {
    if (!node || node == FRoot.get() || node == newParent || (newParent && newParent->IsDescendantOf(node)))
        return false;
    TTreeNode* from = node->FParent;
    TTreeNode* to = Top(newParent);
    const int row = node->FIndex;
    // Its row once it is there: taking it out first shortens the list only below the same parent.
    index = std::clamp(index, 0, to->ChildCount() - (from == to ? 1 : 0));
    if (from == to && index == row)
        return true;
    TTreeNode* oldParent = Outer(from);
    const bool single = StructureChanging();
    if (single)
        Notify([&](ITreeObserver* o) { o->NodeAboutToBeMoved(oldParent, row, newParent, index); });
    std::unique_ptr<TTreeNode> owned = std::move(from->FChildren[size_t(row)]);
    from->FChildren.erase(from->FChildren.begin() + row);
    from->Renumber(row);
    to->FChildren.insert(to->FChildren.begin() + index, std::move(owned));
    // Renumbers from the lower of the two rows. Example: with A, B, C, moving A (row 0) to index 2
    // under the same parent, the clamp allows 2, rows 0 to 2 are renumbered, and the order becomes
    // B, C, A.
    to->Renumber(std::min(index, from == to ? row : index));
    node->FParent = to;
    // The writer indents by level: the whole subtree takes its new depth.
    const int shift = to->FLevel + 1 - node->FLevel;
    // Example: a level-3 node moved to the top level gets shift -1 + 1 - 3 = -3 and lands at level
    // 0.
    if (shift != 0)
        ForEachIn(*node, [shift](TTreeNode& n) { n.FLevel += shift; });
    if (single)
        Notify([&](ITreeObserver* o) { o->NodeMoved(oldParent, row, newParent, index); });
    return true;
}

// One bracket around all deletions makes observers see a single reset. Deleting from the last
// child leaves no later sibling to renumber.
void TNodeTree::DeleteChildren(TTreeNode* node) {
    TTreeNode* p = Top(node);
    if (!p->HasChildren())
        return;
    TTreeUpdate bracket(*this);
    while (p->HasChildren())
        Delete(p->Child(p->ChildCount() - 1));
}

void TNodeTree::Clear() {
    DeleteChildren(nullptr);
}

void TNodeTree::SetSelected(TTreeNode* node) {
    if (node == FSelected)
        return;
    FSelected = node;
    if (!FResetPending)
        Notify([&](ITreeObserver* o) { o->SelectionChanged(node); });
}

void TNodeTree::Expand(TTreeNode* node) {
    SetExpanded(node, true);
}

void TNodeTree::SetExpanded(TTreeNode* node, bool expanded) {
    if (!node || node->FExpanded == expanded)
        return;
    node->FExpanded = expanded;
    // A collapse that hides the selected node clears the selection.
    if (!expanded && FSelected && FSelected->IsDescendantOf(node))
        SetSelected(nullptr);
    // Inside a bracket one report at its end; a pending reset shows the state anyway.
    if (FUpdateCount > 0)
        FExpansionPending = !FResetPending;
    else
        NotifyChanged(node);
}

void TNodeTree::Collapse(TTreeNode* node, bool recursive) {
    if (!node)
        return;
    // Recursive collapse visits children before their parent and clears the flag on every node of
    // the subtree, including `node`.
    if (recursive)
        ForEachPostOrder(*node, [this](TTreeNode& n) { SetExpanded(&n, false); });
    else
        SetExpanded(node, false);
}

void TNodeTree::SetFilterVisible(bool value) {
    if (value == FFilterVisible)
        return;
    FFilterVisible = value;
    VisibilityChanging();
}

void TNodeTree::HiddenChanged(TTreeNode* node) {
    // A search changes the flag of every node: inside a bracket one report at its end.
    if (FUpdateCount > 0)
        FVisibilityPending = true;
    else
        NotifyChanged(node);
}

void TNodeTree::VisibilityChanging() {
    if (FUpdateCount > 0)
        FVisibilityPending = true;
    else
        Notify([](ITreeObserver* o) { o->VisibilityChanged(); });
}

void TNodeTree::BeginUpdate() {
    ++FUpdateCount;
}

// An unmatched EndUpdate is ignored. Only the outermost close reports: the reset first, then
// visibility, then expansion.
void TNodeTree::EndUpdate() {
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    if (FResetPending) {
        FResetPending = false;
        Notify([](ITreeObserver* o) { o->TreeReset(); });
    }
    if (FVisibilityPending) {
        FVisibilityPending = false;
        Notify([](ITreeObserver* o) { o->VisibilityChanged(); });
    }
    if (FExpansionPending) {
        FExpansionPending = false;
        Notify([](ITreeObserver* o) { o->ExpansionChanged(); });
    }
}

// Returns true outside a bracket, where the caller sends its own paired notifications. Inside a
// bracket, the first change sends TreeAboutToReset, and later ones just return false.
bool TNodeTree::StructureChanging() {
    if (FUpdateCount == 0)
        return true;
    if (!FResetPending) {
        Notify([](ITreeObserver* o) { o->TreeAboutToReset(); });
        FResetPending = true;
        FExpansionPending = false; // the reset shows every node's state
    }
    return false;
}

// Suppressed while a reset is pending, since the reset redraws every node.
void TNodeTree::NotifyChanged(TTreeNode* node) {
    if (!FResetPending)
        Notify([&](ITreeObserver* o) { o->NodeChanged(node); });
}

template <typename SortChildren>
void TNodeTree::SortAll(SortChildren sortChildren, TTreeNode* top, bool deep) {
    const bool single = StructureChanging();
    if (single)
        Notify([](ITreeObserver* o) { o->LayoutAboutToChange(); });
    std::vector<TTreeNode*> pending{top ? top : FRoot.get()};
    while (!pending.empty()) {
        TTreeNode* n = pending.back();
        pending.pop_back();
        if (n->ChildCount() > 1) {
            sortChildren(n->FChildren);
            n->Renumber(0);
        }
        if (!deep)
            break;
        for (auto& c : n->FChildren)
            if (c->HasChildren())
                pending.push_back(c.get());
    }
    if (single)
        Notify([](ITreeObserver* o) { o->LayoutChanged(); });
}

// Always sorts the whole tree, since SortAll's defaults start at the root and go deep.
void TNodeTree::Sort(const Compare& less) {
    SortAll([&](std::vector<std::unique_ptr<TTreeNode>>& children) {
        std::stable_sort(children.begin(), children.end(),
                         [&](const std::unique_ptr<TTreeNode>& a, const std::unique_ptr<TTreeNode>& b) {
                             return less(*a, *b);
                         });
    });
}

void TNodeTree::SortByKey(KeyOf keyOf, KeyCompare compare, TTreeNode* top, bool deep) {
    // Keys side by side in one array: comparisons touch the key text only, not the nodes.
    struct TItem {
        QStringView Key;
        size_t Index;
    };
    std::vector<TItem> items;
    std::vector<std::unique_ptr<TTreeNode>> sorted;
    SortAll(
        [&](std::vector<std::unique_ptr<TTreeNode>>& children) {
            items.clear();
            items.reserve(children.size());
            // Each key is fetched once per sibling list and carried together with the child's old
            // position.
            for (size_t i = 0; i < children.size(); ++i)
                items.push_back({keyOf(*children[i]), i});
            std::stable_sort(items.begin(), items.end(),
                             [&](const TItem& a, const TItem& b) { return compare(a.Key, b.Key) < 0; });
            sorted.clear();
            sorted.reserve(children.size());
            // Moves the children out in sorted order. After the swap, `sorted` holds the emptied
            // old vector, which is cleared for the next list.
            for (const TItem& item : items)
                sorted.push_back(std::move(children[item.Index]));
            children.swap(sorted);
        },
        top, deep);
}

void TNodeTree::AddObserver(ITreeObserver* observer) {
    FObservers.push_back(observer);
}

// Removes every registration of the observer, not only the first.
void TNodeTree::RemoveObserver(ITreeObserver* observer) {
    std::erase(FObservers, observer);
}

void TNodeTree::AddDeletionHook(DeletionHook hook) {
    FDeletionHooks.push_back(std::move(hook));
}

// Starts at the top-level nodes, so the invisible root is never visited.
void TNodeTree::ForEach(const std::function<void(TTreeNode&)>& visit) const {
    for (int i = 0; i < TopLevelCount(); ++i)
        ForEachIn(*TopLevel(i), visit);
}

void TNodeTree::ForEachIn(TTreeNode& top, const std::function<void(TTreeNode&)>& visit) {
    std::vector<TTreeNode*> pending{&top};
    while (!pending.empty()) {
        TTreeNode* n = pending.back();
        pending.pop_back();
        visit(*n);
        // Children are pushed last to first, so the first child is popped next, which gives
        // pre-order.
        for (int i = n->ChildCount() - 1; i >= 0; --i)
            pending.push_back(n->Child(i));
    }
}

void TNodeTree::ForEachPostOrder(TTreeNode& top, const std::function<void(TTreeNode&)>& visit) {
    // Each node with the number of its children already visited.
    std::vector<std::pair<TTreeNode*, int>> path{{&top, 0}};
    while (!path.empty()) {
        // The binding refers into `path`, so the child is fetched and `next` is advanced before
        // emplace_back can reallocate.
        auto& [n, next] = path.back();
        if (next < n->ChildCount()) {
            TTreeNode* child = n->Child(next++);
            path.emplace_back(child, 0);
            continue;
        }
        // The node is copied out because pop_back destroys the element the binding refers to.
        TTreeNode* done = n;
        path.pop_back();
        visit(*done);
    }
}
