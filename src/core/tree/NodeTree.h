#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TStdEntry;
class TNodeTree;

// One node of the tree: the structure (parent, children, order, text) and the display
// state. Data live in the entry, which the node owns.
class TTreeNode {
public:
    ~TTreeNode();
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    const QString& Text() const { return FText; }
    void SetText(const QString& text);

    TStdEntry* Entry() const { return FEntry.get(); }
    // Takes ownership; the entry's back reference must already point at this node.
    void SetEntry(std::unique_ptr<TStdEntry> entry);

    // The parent node; none for top-level nodes.
    TTreeNode* Parent() const;
    TTreeNode* TopLevelAncestor();
    int Level() const { return FLevel; } // 0 for top-level nodes
    int Index() const { return FIndex; } // position among the siblings
    int ChildCount() const { return int(FChildren.size()); }
    bool HasChildren() const { return !FChildren.empty(); }
    TTreeNode* Child(int i) const { return FChildren[size_t(i)].get(); }
    TTreeNode* NextSibling() const;
    bool IsDescendantOf(const TTreeNode* ancestor) const;

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int index);
    bool Hidden() const { return FHidden; }
    void SetHidden(bool hidden);
    bool Expanded() const { return FExpanded; }
    bool ForceButtons() const { return FForceButtons; }
    void SetForceButtons(bool force);
    // The entry's shown values changed: observers redraw the node.
    void EntryChanged() { Changed(); }

    TNodeTree* Tree() const { return FTree; }

private:
    friend class TNodeTree;
    TTreeNode(TNodeTree* tree, TTreeNode* parent, const QString& text);
    void Renumber(int from);
    void Changed();

    TNodeTree* FTree;
    TTreeNode* FParent; // the invisible root for top-level nodes
    QString FText;
    std::unique_ptr<TStdEntry> FEntry;
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
    int FIndex = 0;
    int FLevel = 0;
    int FImageIndex = -1;
    int FOverlayIndex = -1;
    bool FHidden = false;
    bool FExpanded = false;
    bool FForceButtons = false;
};

// Receives the tree's changes so that a view can mirror them. `parent` is null for the
// top level. Inside an update bracket the tree reports one reset instead of single changes.
class ITreeObserver {
public:
    virtual ~ITreeObserver() = default;
    virtual void NodesAboutToBeInserted(TTreeNode* parent, int first, int last) {}
    virtual void NodesInserted(TTreeNode* parent, int first, int last) {}
    virtual void NodesAboutToBeRemoved(TTreeNode* parent, int first, int last) {}
    virtual void NodesRemoved(TTreeNode* parent, int first, int last) {}
    // A node with its subtree goes from row `from` below `oldParent` to row `to` below
    // `newParent`; `to` is its row once it is there.
    virtual void NodeAboutToBeMoved(TTreeNode* oldParent, int from, TTreeNode* newParent, int to) {}
    virtual void NodeMoved(TTreeNode* oldParent, int from, TTreeNode* newParent, int to) {}
    virtual void NodeChanged(TTreeNode* node) {}
    virtual void LayoutAboutToChange() {}
    virtual void LayoutChanged() {}
    virtual void TreeAboutToReset() {}
    virtual void TreeReset() {}
    virtual void SelectionChanged(TTreeNode* node) {}
    // The tree applied its visibility filter: the filtered-visibility switch changed, or hidden
    // flags changed inside an update bracket (reported once at its end, not per node). A view
    // re-applies the visibility of its rows.
    virtual void VisibilityChanged() {}
    // Expanded flags changed inside an update bracket: reported once at its end instead of a
    // NodeChanged per node (a search or "close the other branches" touches every node). A view
    // re-applies the expanded state of its rows.
    virtual void ExpansionChanged() {}
};

// The tree of nodes with one selected node, an update bracket and the deletion hook.
class TNodeTree {
public:
    using DeletionHook = std::function<void(TTreeNode&)>;
    using Compare = std::function<bool(const TTreeNode&, const TTreeNode&)>;
    // The sort key of a node; it must stay valid while the tree sorts.
    using KeyOf = QStringView (*)(const TTreeNode&);
    using KeyCompare = int (*)(QStringView, QStringView);

    TNodeTree();
    ~TNodeTree();
    TNodeTree(const TNodeTree&) = delete;
    TNodeTree& operator=(const TNodeTree&) = delete;

    int TopLevelCount() const { return FRoot->ChildCount(); }
    TTreeNode* TopLevel(int i) const { return FRoot->Child(i); }
    TTreeNode* FirstTopLevel() const { return TopLevelCount() ? TopLevel(0) : nullptr; }

    // Appends a node as last child of `parent` (top level when null).
    TTreeNode* AddChild(TTreeNode* parent, const QString& text);
    TTreeNode* InsertChild(TTreeNode* parent, int index, const QString& text);
    // Removes the node with its subtree; the deletion hooks run for every node first.
    void Delete(TTreeNode* node);
    void DeleteChildren(TTreeNode* node);
    // Moves the node with its subtree below `newParent` (top level when null) to row `index`
    // among its new siblings (clamped). The nodes stay the same: no deletion hook runs, the
    // entries and the selection stay. False when `newParent` is the node or lies below it.
    bool Move(TTreeNode* node, TTreeNode* newParent, int index);
    void Clear();
    int Count() const { return FCount; }

    TTreeNode* Selected() const { return FSelected; }
    void SetSelected(TTreeNode* node);

    void Expand(TTreeNode* node);
    void Collapse(TTreeNode* node, bool recursive);
    void SetExpanded(TTreeNode* node, bool expanded);

    // While on, nodes with the hidden flag do not show; while off, every node shows.
    bool FilterVisible() const { return FFilterVisible; }
    void SetFilterVisible(bool value);

    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }

    // Sorts the children of every node (stable) with `less`.
    void Sort(const Compare& less);
    // The same, comparing keys taken once per node before each sibling sort; with `top`, only
    // the children of `top` and of its descendants (without `deep`: of `top` alone).
    void SortByKey(KeyOf keyOf, KeyCompare compare, TTreeNode* top = nullptr, bool deep = true);

    void AddObserver(ITreeObserver* observer);
    void RemoveObserver(ITreeObserver* observer);
    // Runs for every node that is removed, while it is still in the tree.
    void AddDeletionHook(DeletionHook hook);

    // Calls `visit` for every node in pre-order.
    void ForEach(const std::function<void(TTreeNode&)>& visit) const;
    // The same for `top` and its descendants. The walks keep their path on the heap, so any
    // depth of nesting works; `visit` must not add or remove nodes.
    static void ForEachIn(TTreeNode& top, const std::function<void(TTreeNode&)>& visit);
    // Children before their parent, in child order.
    static void ForEachPostOrder(TTreeNode& top, const std::function<void(TTreeNode&)>& visit);

private:
    friend class TTreeNode;
    TTreeNode* Top(TTreeNode* parent) const { return parent ? parent : FRoot.get(); }
    TTreeNode* Outer(TTreeNode* node) const { return node == FRoot.get() ? nullptr : node; }
    void RunDeletionHooks(TTreeNode& node);
    void ForgetSubtree(TTreeNode& node);
    template <typename SortChildren>
    void SortAll(SortChildren sortChildren, TTreeNode* top = nullptr, bool deep = true);
    // Structural change: inside a bracket, announce the reset once.
    bool StructureChanging();
    void NotifyChanged(TTreeNode* node);
    void HiddenChanged(TTreeNode* node);
    void VisibilityChanging();
    template <typename F> void Notify(F f) {
        for (ITreeObserver* o : FObservers)
            f(o);
    }

    std::unique_ptr<TTreeNode> FRoot;
    TTreeNode* FSelected = nullptr;
    std::vector<ITreeObserver*> FObservers;
    std::vector<DeletionHook> FDeletionHooks;
    int FUpdateCount = 0;
    int FCount = 0;
    bool FResetPending = false;
    bool FFilterVisible = false;
    bool FVisibilityPending = false;
    bool FExpansionPending = false;
};

// Opens an update bracket for the lifetime of the guard.
class TTreeUpdate {
public:
    explicit TTreeUpdate(TNodeTree& tree) : FTree(tree) { FTree.BeginUpdate(); }
    ~TTreeUpdate() { FTree.EndUpdate(); }
    TTreeUpdate(const TTreeUpdate&) = delete;
    TTreeUpdate& operator=(const TTreeUpdate&) = delete;

private:
    TNodeTree& FTree;
};
