/*
 * Presents the core's node tree to Qt item views. Each index carries a pointer to its core node,
 * and rows come from the node's own Index(), so the model keeps only a queue of icon requests and
 * a list used across layout changes. As a tree observer it turns the core's insert, remove, move,
 * layout and reset notices into Qt's begin/end pairs, which the core must report in matching
 * order. Icon lookup for drawn rows is put off to a queued call, so OnPreDraw never runs while the
 * view paints.
 */
#include "tree/TreeModel.h"

#include "entries/StdEntry.h"
#include "icons/QtIconProvider.h"

#include <utility>

TTreeModel::TTreeModel(TNodeTree& tree, QObject* parent) : QAbstractItemModel(parent), FTree(tree) {
    FTree.AddObserver(this);
}

TTreeModel::~TTreeModel() {
    FTree.RemoveObserver(this);
}

TTreeNode* TTreeModel::NodeOf(const QModelIndex& index) {
    // Invalid indexes, the root included, map to null; the other methods read null as the tree's
    // top level.
    return index.isValid() ? static_cast<TTreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TTreeModel::IndexOf(const TTreeNode* node) const {
    // A null node gives the invalid root index; the row is the node's current Index() in its
    // parent.
    return node ? createIndex(node->Index(), 0, const_cast<TTreeNode*>(node)) : QModelIndex();
}

QModelIndex TTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // Out-of-range rows and any column but 0 give an invalid index instead of reaching Child or
    // TopLevel.
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    const TTreeNode* p = NodeOf(parent);
    return IndexOf(p ? p->Child(row) : FTree.TopLevel(row));
}

QModelIndex TTreeModel::parent(const QModelIndex& child) const {
    const TTreeNode* n = NodeOf(child);
    return n ? IndexOf(n->Parent()) : QModelIndex();
}

int TTreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 holds children.
    if (parent.column() > 0)
        return 0;
    const TTreeNode* p = NodeOf(parent);
    return p ? p->ChildCount() : FTree.TopLevelCount();
}

int TTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool TTreeModel::hasChildren(const QModelIndex& parent) const {
    const TTreeNode* p = NodeOf(parent);
    // ForceButtons makes a node report children, and so get an expander, before it has any.
    return p ? (p->HasChildren() || p->ForceButtons()) : FTree.TopLevelCount() > 0;
}

QVariant TTreeModel::data(const QModelIndex& index, int role) const {
    const TTreeNode* n = NodeOf(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return n->Text();
    case Qt::DecorationRole: {
        // Each entry without a settled icon is queued at most once while it waits, because
        // FPreDrawNodes remembers it.
        if (n->Entry() && !n->Entry()->FIsIconSet && OnPreDraw && !FPreDrawNodes.contains(n)) {
            // Only the first node queued schedules RunPreDraw; for example, three rows painted in
            // one pass give one queued call with three indexes.
            if (FPreDraw.isEmpty())
                QMetaObject::invokeMethod(const_cast<TTreeModel*>(this), &TTreeModel::RunPreDraw,
                                          Qt::QueuedConnection);
            // Persistent, so a row removed before the call leaves an invalid index, which
            // RunPreDraw skips.
            FPreDraw.append(QPersistentModelIndex(index));
            FPreDrawNodes.insert(n);
        }
        const QIcon icon = FImages ? FImages->Icon(n->ImageIndex(), n->OverlayIndex()) : QIcon();
        // A null icon gives no decoration at all.
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::ToolTipRole:
        // CRLF line breaks in the tooltip become plain LF.
        return n->Entry() ? n->Entry()->GetTooltip().replace(QLatin1String("\r\n"), QLatin1String("\n"))
                          : QVariant();
    default:
        return {};
    }
}

void TTreeModel::RunPreDraw() {
    // The queue is emptied first, so rows drawn again during OnPreDraw start a fresh queue and a
    // fresh call.
    const QList<QPersistentModelIndex> pending = std::exchange(FPreDraw, {});
    FPreDrawNodes.clear();
    for (const QPersistentModelIndex& i : pending) {
        TTreeNode* n = NodeOf(i);
        // Checked again, because the icon may have been set since the row was queued.
        if (n && n->Entry() && !n->Entry()->FIsIconSet && OnPreDraw)
            OnPreDraw(*n->Entry());
    }
}

Qt::ItemFlags TTreeModel::flags(const QModelIndex& index) const {
    const TTreeNode* n = NodeOf(index);
    if (!n)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // "*" and the view's bookkeeping skip the rows that are never expanded.
    if (NeverHasChildren(*n))
        f |= Qt::ItemNeverHasChildren;
    // Without the hook no row is editable.
    if (CanEditLabel && CanEditLabel(NodeOf(index)))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TTreeModel::NeverHasChildren(const TTreeNode& node) {
    const TStdEntry* e = node.Entry();
    return e && !node.HasChildren() && !node.ForceButtons() && !e->IsChildPosible() && !e->IsDir();
}

bool TTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TTreeNode* n = NodeOf(index);
    if (!n || role != Qt::EditRole || !OnLabelEdited)
        return false;
    // The tree reports what really changed.
    OnLabelEdited(n, value.toString());
    // Accepted whatever the callback does with the text.
    return true;
}

void TTreeModel::NodesAboutToBeInserted(TTreeNode* parent, int first, int last) {
    beginInsertRows(IndexOf(parent), first, last);
}

void TTreeModel::NodesInserted(TTreeNode*, int, int) {
    endInsertRows();
}

void TTreeModel::NodesAboutToBeRemoved(TTreeNode* parent, int first, int last) {
    beginRemoveRows(IndexOf(parent), first, last);
}

void TTreeModel::NodesRemoved(TTreeNode*, int, int) {
    endRemoveRows();
}

void TTreeModel::NodeAboutToBeMoved(TTreeNode* oldParent, int from, TTreeNode* newParent, int to) {
    // Qt counts the destination before the row leaves its place.
    const int destination = oldParent == newParent && to > from ? to + 1 : to;
    beginMoveRows(IndexOf(oldParent), from, from, IndexOf(newParent), destination);
}

void TTreeModel::NodeMoved(TTreeNode*, int, TTreeNode*, int) {
    endMoveRows();
}

void TTreeModel::NodeChanged(TTreeNode* node) {
    const QModelIndex i = IndexOf(node);
    emit dataChanged(i, i);
    // The node must not be null; the view also takes over its expanded state.
    emit NodeExpandedChanged(i, node->Expanded());
}

void TTreeModel::LayoutAboutToChange() {
    emit layoutAboutToBeChanged();
    // Collected after the signal, so it includes the persistent indexes that views create in
    // answer to it.
    FPersistentBefore = persistentIndexList();
}

void TTreeModel::LayoutChanged() {
    // Nodes keep their identity through a sort; only their rows move.
    QModelIndexList after;
    after.reserve(FPersistentBefore.size());
    for (const QModelIndex& i : std::as_const(FPersistentBefore))
        after.append(IndexOf(NodeOf(i)));
    changePersistentIndexList(FPersistentBefore, after);
    FPersistentBefore.clear();
    emit layoutChanged();
}

void TTreeModel::TreeAboutToReset() {
    beginResetModel();
}

void TTreeModel::TreeReset() {
    endResetModel();
    emit TreeWasReset();
    // The view forgets its current row with the reset; the tree keeps its selected node.
    if (FTree.Selected())
        emit NodeSelected(IndexOf(FTree.Selected()));
}

// A null node gives an invalid index, so the view clears its current row.
void TTreeModel::SelectionChanged(TTreeNode* node) {
    emit NodeSelected(IndexOf(node));
}
