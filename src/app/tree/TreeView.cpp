#include "tree/TreeView.h"

#include "tree/NodeTree.h"
#include "tree/TreeModel.h"

std::vector<TTreeNode*> TTreeView::MirrorExpansion(const TNodeTree& tree, const TTreeModel& model) {
    std::vector<TTreeNode*> opened;
    if (this->model() != &model)
        return opened;
    // While a layout is pending, QTreeView only records each change.
    scheduleDelayedItemsLayout();
    tree.ForEach([&](TTreeNode& n) {
        const QModelIndex i = model.IndexOf(&n);
        if (isExpanded(i) == n.Expanded())
            return;
        setExpanded(i, n.Expanded());
        if (n.Expanded() && isExpanded(i))
            opened.push_back(&n);
    });
    return opened;
}
