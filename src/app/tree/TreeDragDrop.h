#pragma once

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>

class QDropEvent;
class QMimeData;
class QTreeView;
class TEntryEditing;
class TNodeTree;
class TTreeModel;
class TTreeNode;

// Dragging and dropping on the tree: entries dragged inside it move (Ctrl: copy) below the
// node they are dropped on; file and directory entries dragged out offer their files to other
// programs (copy and link, never move); files and folders dropped from other programs become
// entries there.
class TTreeDragDrop final : public QObject {
    Q_OBJECT
public:
    TTreeDragDrop(QTreeView* view, TTreeModel& model, TEntryEditing& editing, QObject* parent = nullptr);
    ~TTreeDragDrop() override;

    // Private to drags out of this tree; other programs see the files only.
    static QString EntriesMimeType();
    // What a drag of `nodes` carries: their files as URLs and text, and the entries
    // themselves for a drop inside the tree. The nodes are remembered for that drop.
    QMimeData* CreateMimeData(const QList<TTreeNode*>& nodes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartDrag();
    // The dragged entries of this tree, or none when the drag came from elsewhere.
    QList<TTreeNode*> DraggedEntries(const QMimeData* mime) const;
    // Which action a drop at the event's position would take; Qt::IgnoreAction for none.
    Qt::DropAction DropAction(const QDropEvent& event) const;
    void Drop(QDropEvent& event);
    TTreeNode* NodeAt(const QPoint& pos) const;

    QTreeView* FView;
    TTreeModel& FModel;
    TEntryEditing& FEditing;
    QPoint FDragPoint{-1, -1};
    // The dragged nodes' rows: a row that goes leaves the drag with its node.
    QList<QPersistentModelIndex> FDragNodes;
    QByteArray FToken;
};
