#include "tree/TreeView.h"

#include "tree/NodeTree.h"
#include "tree/TreeModel.h"

#include <QKeyEvent>

std::vector<TTreeNode*> TTreeView::MirrorExpansion(const TNodeTree& tree, const TTreeModel& model) {
    std::vector<TTreeNode*> opened;
    if (this->model() != &model)
        return opened;
    // While a layout is pending, QTreeView only records each change.
    scheduleDelayedItemsLayout();
    tree.ForEach([&](TTreeNode& n) {
        // Most nodes of a big tree are entries the view never expands.
        if (TTreeModel::NeverHasChildren(n))
            return;
        const QModelIndex i = model.IndexOf(&n);
        if (isExpanded(i) == n.Expanded())
            return;
        setExpanded(i, n.Expanded());
        if (n.Expanded() && isExpanded(i))
            opened.push_back(&n);
    });
    return opened;
}

void TTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Asterisk || !currentIndex().isValid() || !itemsExpandable()) {
        QTreeView::keyPressEvent(event);
        return;
    }
    ExpandBelow(currentIndex());
    // The rest of the key's handling (keyboard search) stays QTreeView's.
    QAbstractItemView::keyPressEvent(event);
}

void TTreeView::ExpandBelow(const QModelIndex& top) {
    // One layout after all expansions.
    scheduleDelayedItemsLayout();
    expand(top);
    std::vector<QModelIndex> pending{top};
    while (!pending.empty()) {
        const QModelIndex parent = pending.back();
        pending.pop_back();
        const int rows = model()->rowCount(parent);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex child = model()->index(row, 0, parent);
            if (child.flags() & Qt::ItemNeverHasChildren)
                continue;
            pending.push_back(child);
            expand(child);
        }
    }
}
