#pragma once

#include <QTreeView>

#include <vector>

class TNodeTree;
class TTreeModel;
class TTreeNode;

// The main window's tree view. Takes over the expanded state of many nodes at once with one
// layout afterwards: QTreeView searches its shown rows and lays them out again for every
// single expansion while no layout is pending, which makes closing all branches of a big
// tree quadratic.
class TTreeView final : public QTreeView {
    Q_OBJECT
public:
    using QTreeView::QTreeView;

    // Neither a label is being edited nor a row dragged.
    bool IsIdle() const { return state() == NoState; }

    // Expands and collapses the rows of `model` as the nodes of `tree` are; returns the nodes
    // whose rows it expanded, in pre-order.
    std::vector<TTreeNode*> MirrorExpansion(const TNodeTree& tree, const TTreeModel& model);

protected:
    // "*" expands the current row and every row below it that can hold children; QTreeView
    // would mark every entry below as expanded too.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ExpandBelow(const QModelIndex& top);
};
