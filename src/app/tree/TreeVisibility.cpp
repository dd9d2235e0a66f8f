#include "tree/TreeVisibility.h"

#include "tree/TreeModel.h"

#include <QTreeView>

TTreeVisibility::TTreeVisibility(TNodeTree& tree, TTreeModel& model, QTreeView& view, QObject* parent)
    : QObject(parent), FTree(tree), FModel(model), FView(view) {
    FTree.AddObserver(this);
    // The view forgets its hidden rows when the model resets.
    connect(&FModel, &QAbstractItemModel::modelReset, this, &TTreeVisibility::SyncAll);
    SyncAll();
}

TTreeVisibility::~TTreeVisibility() {
    FTree.RemoveObserver(this);
}

bool TTreeVisibility::SetRow(const TTreeNode& node, bool hidden) {
    const QModelIndex parent = FModel.IndexOf(node.Parent());
    if (FView.isRowHidden(node.Index(), parent) == hidden)
        return false;
    FView.setRowHidden(node.Index(), parent, hidden);
    return true;
}

void TTreeVisibility::SyncChildren(const TTreeNode* node, bool covered) {
    const int count = node ? node->ChildCount() : FTree.TopLevelCount();
    for (int i = 0; i < count; ++i) {
        const TTreeNode* c = node ? node->Child(i) : FTree.TopLevel(i);
        const bool hidden = HiddenNow(*c);
        SetRow(*c, hidden && !covered);
        if (c->HasChildren())
            SyncChildren(c, covered || hidden);
    }
}

void TTreeVisibility::SyncAll() {
    if (FView.model() != &FModel)
        return;
    SyncChildren(nullptr, false);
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
