#pragma once

#include "tree/NodeTree.h"

#include <QObject>

class QTreeView;
class TTreeModel;

// Hides the view's rows of hidden nodes while the tree's filtered-visibility switch is on and
// shows every row while it is off. Only the topmost row of a hidden branch is hidden in the
// view (its subtree goes with it), which keeps the view's own bookkeeping small on big trees.
// Create it after the view got the model.
class TTreeVisibility final : public QObject, private ITreeObserver {
    Q_OBJECT
public:
    TTreeVisibility(TNodeTree& tree, TTreeModel& model, QTreeView& view, QObject* parent = nullptr);
    ~TTreeVisibility() override;

    // Re-applies the visibility of every row.
    void SyncAll();

private:
    void VisibilityChanged() override { SyncAll(); }
    void NodeChanged(TTreeNode* node) override;
    // Whether the node's row is to be hidden in the view.
    bool HiddenNow(const TTreeNode& node) const { return FTree.FilterVisible() && node.Hidden(); }
    bool SetRow(const TTreeNode& node, bool hidden);
    // The rows below `node`; `covered` when an ancestor's row already hides them.
    void SyncChildren(const TTreeNode* node, bool covered);

    TNodeTree& FTree;
    TTreeModel& FModel;
    QTreeView& FView;
    // Rows this has hidden, at least: removed rows are not subtracted. While none are, no row
    // needs asking whether it is hidden (a model index and two lookups each).
    int FHiddenRows = 0;
    bool FAskView = true;
};
