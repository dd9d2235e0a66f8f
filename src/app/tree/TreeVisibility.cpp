#include "tree/TreeVisibility.h"

#include "tree/TreeModel.h"

#include <QTreeView>

#include <utility>
#include <vector>

TTreeVisibility::TTreeVisibility(TNodeTree& tree, TTreeModel& model, QTreeView& view, QObject* parent)
    : QObject(parent), FTree(tree), FModel(model), FView(view) {
    FTree.AddObserver(this);
    // The view forgets its hidden rows when the model resets.
    connect(&FModel, &QAbstractItemModel::modelReset, this, [this] {
        FHiddenRows = 0;
        SyncAll();
    });
    SyncAll();
}

TTreeVisibility::~TTreeVisibility() {
    FTree.RemoveObserver(this);
}

bool TTreeVisibility::SetRow(const TTreeNode& node, bool hidden) {
    const QModelIndex parent = FModel.IndexOf(node.Parent());
    if ((FAskView && FView.isRowHidden(node.Index(), parent)) == hidden)
        return false;
    FView.setRowHidden(node.Index(), parent, hidden);
    FHiddenRows += hidden ? 1 : -1;
    return true;
}

void TTreeVisibility::SyncChildren(const TTreeNode* node, bool covered) {
    // Each pending node with whether an ancestor's row hides it; no recursion, so any depth of
    // list works.
    std::vector<std::pair<const TTreeNode*, bool>> pending;
    const int count = node ? node->ChildCount() : FTree.TopLevelCount();
    for (int i = count - 1; i >= 0; --i)
        pending.emplace_back(node ? node->Child(i) : FTree.TopLevel(i), covered);
    while (!pending.empty()) {
        const auto [c, cover] = pending.back();
        pending.pop_back();
        const bool hidden = HiddenNow(*c);
        SetRow(*c, hidden && !cover);
        for (int i = c->ChildCount() - 1; i >= 0; --i)
            pending.emplace_back(c->Child(i), cover || hidden);
    }
}

void TTreeVisibility::SyncAll() {
    if (FView.model() != &FModel)
        return;
    // Each row is visited once: with none hidden at the start, none is until the walk sets it.
    FAskView = FHiddenRows > 0;
    if (FAskView || FTree.FilterVisible())
        SyncChildren(nullptr, false);
    FAskView = true;
}

void TTreeVisibility::NodeChanged(TTreeNode* node) {
    // Inside an update bracket hidden flags are reported once at its end.
    if (!node || FView.model() != &FModel || !FTree.FilterVisible() || FTree.IsUpdating())
        return;
    for (const TTreeNode* a = node->Parent(); a; a = a->Parent())
        if (a->Hidden())
            return; // covered by an ancestor's row
    const bool hidden = HiddenNow(*node);
    if (SetRow(*node, hidden) && node->HasChildren())
        SyncChildren(node, hidden);
}
