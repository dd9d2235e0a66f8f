#pragma once

#include <QObject>
#include <QSet>

class QTreeView;
class TIconUpdater;
class TkorIcons;
class TNodeTree;
class TQtIconProvider;
class TTreeModel;
class TTreeNode;

// Ties the icon rules, the image list and the icon worker to the tree view: the model draws
// node images with their overlays from `images` and computes an entry's icon when its node is
// first drawn; the children of expanded nodes that come on screen are queued with the worker,
// which handles only nodes inside the view's visible area; deleted nodes leave the worker's
// queue. Create it after the window's own handler of QTreeView::expanded, so that a directory
// is filled before its children are queued.
class TTreeIcons final : public QObject {
    Q_OBJECT
public:
    TTreeIcons(TkorIcons& icons, const TQtIconProvider& images, TNodeTree& tree, QTreeView* view,
               TTreeModel* model, QObject* parent = nullptr);

    TIconUpdater& Updater() const { return *FUpdater; }

private:
    // Queues the rows on screen whose parent was expanded since the last call: the work stays
    // with the rows the user sees, however many nodes "*" opened.
    void QueueShownChildren();

    TIconUpdater* FUpdater;
    QTreeView* FView;
    // Only compared with the parents of live rows, never followed.
    QSet<const TTreeNode*> FExpanded;
    bool FQueued = false;
};
