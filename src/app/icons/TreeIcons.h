#pragma once

#include <QObject>

class QTreeView;
class TIconUpdater;
class TkorIcons;
class TNodeTree;
class TQtIconProvider;
class TTreeModel;

// Ties the icon rules, the image list and the icon worker to the tree view: the model draws
// node images with their overlays from `images` and computes an entry's icon when its node is
// first drawn; an expanded node queues its children with the worker, which handles only nodes
// inside the view's visible area; deleted nodes leave the worker's queue. Create it after the
// window's own handler of QTreeView::expanded, so that a directory is filled before its
// children are queued.
class TTreeIcons final : public QObject {
    Q_OBJECT
public:
    TTreeIcons(TkorIcons& icons, const TQtIconProvider& images, TNodeTree& tree, QTreeView* view,
               TTreeModel* model, QObject* parent = nullptr);

    TIconUpdater& Updater() const { return *FUpdater; }

private:
    TIconUpdater* FUpdater;
};
