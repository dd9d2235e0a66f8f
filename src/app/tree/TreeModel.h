#pragma once

#include "tree/NodeTree.h"

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QSet>

#include <functional>

class TQtIconProvider;

// Mirrors the core's node tree for a QTreeView. Holds no tree of its own: every index
// points at a core node.
class TTreeModel final : public QAbstractItemModel, private ITreeObserver {
    Q_OBJECT
public:
    explicit TTreeModel(TNodeTree& tree, QObject* parent = nullptr);
    ~TTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edited label: handed to OnLabelEdited, which decides what becomes of it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QModelIndex IndexOf(const TTreeNode* node) const;
    static TTreeNode* NodeOf(const QModelIndex& index);
    // An entry that can hold no children (a folder entry shows its content below it): its row
    // is flagged Qt::ItemNeverHasChildren and is never expanded.
    static bool NeverHasChildren(const TTreeNode& node);

    // The image list the node images and overlays come from; without one nodes show none.
    void SetImages(const TQtIconProvider* images) { FImages = images; }
    // A node with an entry whose icon is not determined yet is being drawn: runs for its
    // entry soon after, outside the view's painting.
    std::function<void(TStdEntry&)> OnPreDraw;
    // Whether the node's label may be edited in place; without it no label is editable.
    std::function<bool(TTreeNode*)> CanEditLabel;
    // The in-place editor was confirmed with `text`.
    std::function<void(TTreeNode*, const QString& text)> OnLabelEdited;

signals:
    // The core changed a node's expanded state or the selection; the view follows.
    void NodeExpandedChanged(const QModelIndex& index, bool expanded);
    // Many nodes changed their expanded state at once (the end of an update bracket): the view
    // takes over every node's state in one go.
    void NodesExpandedChanged();
    void NodeSelected(const QModelIndex& index);
    void TreeWasReset();

private:
    void NodesAboutToBeInserted(TTreeNode* parent, int first, int last) override;
    void NodesInserted(TTreeNode* parent, int first, int last) override;
    void NodesAboutToBeRemoved(TTreeNode* parent, int first, int last) override;
    void NodesRemoved(TTreeNode* parent, int first, int last) override;
    void NodeAboutToBeMoved(TTreeNode* oldParent, int from, TTreeNode* newParent, int to) override;
    void NodeMoved(TTreeNode* oldParent, int from, TTreeNode* newParent, int to) override;
    void NodeChanged(TTreeNode* node) override;
    void LayoutAboutToChange() override;
    void LayoutChanged() override;
    void TreeAboutToReset() override;
    void TreeReset() override;
    void SelectionChanged(TTreeNode* node) override;
    void ExpansionChanged() override { emit NodesExpandedChanged(); }

    void RunPreDraw();

    TNodeTree& FTree;
    QModelIndexList FPersistentBefore;
    const TQtIconProvider* FImages = nullptr;
    // Drawn nodes waiting for their icon; the indexes die with their rows.
    mutable QList<QPersistentModelIndex> FPreDraw;
    mutable QSet<const TTreeNode*> FPreDrawNodes;
};
