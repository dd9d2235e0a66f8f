#pragma once

#include "icons/StdSetIcons.h"

#include <QObject>

#include <functional>
#include <memory>

class IIconService;
class TNodeTree;
class TTreeNode;

// The window's side of the icon worker: queues nodes when a branch is expanded, takes deleted
// nodes out of the queue, and handles each item in the user-interface thread: the icon is
// computed only for a node the view shows. The worker is created on first use and lives until
// Stop; if it ends, the next expansion creates a new one. Lives in the user-interface thread.
class TIconUpdater final : public QObject {
    Q_OBJECT
public:
    // Installs the deletion hook on `tree`; it does nothing once the updater is gone.
    TIconUpdater(TNodeTree& tree, IIconService& icons, QObject* parent = nullptr);
    ~TIconUpdater() override;

    // Whether the node lies vertically within the visible area of the view. Without it every
    // node counts as visible.
    std::function<bool(const TTreeNode*)> IsNodeVisible;

    void QueueIconUpdate(TTreeNode* Node, bool IncludeChilds, bool UpdateEver);
    // After `node` was expanded: its children without a final icon are queued.
    void StdElTreeItemExpand(TTreeNode* node);
    // The same for one child of an expanded node.
    void QueueChildOfExpanded(TTreeNode* child);
    // The worker's part of node deletion (the tree's deletion hook calls it).
    void StdElTreeItemDeletion(const TTreeNode& node);
    // Whether icon work for the node is queued; false without a worker.
    bool IsUpdating(const TTreeNode* node) const;
    bool ActiveIconThread() const { return FActiveIconThread; }
    // Ends the worker for good: nothing is handled after it returns and nothing is queued
    // afterwards. Call before the tree is cleared at exit, not from inside an icon update.
    void Stop();

private:
    void HandleItem(const TDrawNode& item);
    void IconThreadTerminated(const TStdSetIcons* worker);

    IIconService& FIcons;
    std::unique_ptr<TStdSetIcons> FSetIconThread;
    bool FActiveIconThread = false;
    bool FStopped = false;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
