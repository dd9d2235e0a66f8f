#include "tree/TreeDragDrop.h"

#include "editing/EntryEditing.h"
#include "entries/StdEntry.h"
#include "tree/NodeTree.h"
#include "tree/TreeModel.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTreeView>
#include <QUrl>

namespace {

// The file a dragged entry offers, or empty for entries that are no file or folder.
QString FileOf(const TStdEntry& e) {
    if (!e.IsFile() && !e.IsDir())
        return {};
    QString path = e.Name().isEmpty() ? e.RealPath() : e.RealPathAndName();
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

TTreeDragDrop::TTreeDragDrop(QTreeView* view, TTreeModel& model, TEntryEditing& editing, QObject* parent)
    : QObject(parent), FView(view), FModel(model), FEditing(editing),
      FToken(QByteArray::number(QCoreApplication::applicationPid()) + ':' +
             QByteArray::number(quintptr(this), 16)) {
    // The drags are started and the drops taken here, not by the view's own handling.
    FView->setDragEnabled(false);
    FView->setDragDropMode(QAbstractItemView::NoDragDrop);
    FView->viewport()->setAcceptDrops(true);
    FView->viewport()->installEventFilter(this);
}

TTreeDragDrop::~TTreeDragDrop() {
    FView->viewport()->removeEventFilter(this);
}

QString TTreeDragDrop::EntriesMimeType() {
    return QStringLiteral("application/x-kor-entries");
}

QMimeData* TTreeDragDrop::CreateMimeData(const QList<TTreeNode*>& nodes) {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    QStringList lines;
    for (const TTreeNode* n : nodes) {
        if (!n->Entry())
            continue;
        if (const QString file = FileOf(*n->Entry()); !file.isEmpty()) {
            urls.append(QUrl::fromLocalFile(file));
            lines.append(file);
        }
    }
    if (!urls.isEmpty()) {
        mime->setUrls(urls);
        mime->setText(lines.join(u'\n'));
    }
    mime->setData(EntriesMimeType(), FToken);
    FDragNodes.clear();
    for (const TTreeNode* n : nodes)
        FDragNodes.append(QPersistentModelIndex(FModel.IndexOf(n)));
    return mime;
}

QList<TTreeNode*> TTreeDragDrop::DraggedEntries(const QMimeData* mime) const {
    if (!mime || mime->data(EntriesMimeType()) != FToken)
        return {};
    QList<TTreeNode*> nodes;
    for (const QPersistentModelIndex& i : FDragNodes)
        if (TTreeNode* n = TTreeModel::NodeOf(i))
            nodes.append(n);
    return nodes;
}

TTreeNode* TTreeDragDrop::NodeAt(const QPoint& pos) const {
    return TTreeModel::NodeOf(FView->indexAt(pos));
}

bool TTreeDragDrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FView->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            FDragPoint = e->position().toPoint();
        break;
    }
    case QEvent::MouseButtonRelease:
        FDragPoint = {-1, -1};
        break;
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint d = e->position().toPoint() - FDragPoint;
        // More than 9 pixels in either direction.
        if ((e->buttons() & Qt::LeftButton) && FDragPoint != QPoint(-1, -1) &&
            (qAbs(d.x()) > 9 || qAbs(d.y()) > 9)) {
            FDragPoint = {-1, -1};
            StartDrag();
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        const Qt::DropAction action = DropAction(*e);
        if (action == Qt::IgnoreAction) {
            e->ignore();
        } else {
            e->setDropAction(action);
            e->accept();
        }
        return true;
    }
    case QEvent::Drop:
        Drop(*static_cast<QDropEvent*>(event));
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TTreeDragDrop::StartDrag() {
    TTreeNode* selected = TTreeModel::NodeOf(FView->currentIndex());
    if (!selected || !selected->Entry())
        return;
    auto* drag = new QDrag(FView);
    drag->setMimeData(CreateMimeData({selected}));
    // No editor opens while the drag runs.
    FEditing.SetDragging(true);
    // Other programs may copy or link the files, never move them.
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
    FEditing.SetDragging(false);
    FDragNodes.clear();
}

Qt::DropAction TTreeDragDrop::DropAction(const QDropEvent& event) const {
    TTreeNode* target = FEditing.DropNodeAt(NodeAt(event.position().toPoint()), false);
    if (!target)
        return Qt::IgnoreAction;
    const Qt::KeyboardModifiers keys = event.modifiers();
    const QList<TTreeNode*> entries = DraggedEntries(event.mimeData());
    if (!entries.isEmpty()) {
        const bool copy = keys.testFlag(Qt::ControlModifier);
        if (!FEditing.CanDropSelection(entries, target, !copy))
            return Qt::IgnoreAction;
        return copy ? Qt::CopyAction : Qt::MoveAction;
    }
    if (!event.mimeData()->hasUrls())
        return Qt::IgnoreAction;
    // Alt (or the link gesture Ctrl+Shift) adds a shortcut itself.
    const bool link = keys.testFlag(Qt::AltModifier) ||
                      (keys.testFlag(Qt::ControlModifier) && keys.testFlag(Qt::ShiftModifier));
    return link ? Qt::LinkAction : Qt::CopyAction;
}

void TTreeDragDrop::Drop(QDropEvent& event) {
    const QPoint pos = event.position().toPoint();
    const QList<TTreeNode*> entries = DraggedEntries(event.mimeData());
    if (!entries.isEmpty()) {
        const bool copy = event.modifiers().testFlag(Qt::ControlModifier);
        const bool done = FEditing.DropSelection(entries, FEditing.DropNodeAt(NodeAt(pos), false), copy);
        // The source is told of a copy at most: it never removes anything itself.
        event.setDropAction(Qt::CopyAction);
        event.setAccepted(done);
        return;
    }
    QStringList names;
    for (const QUrl& url : event.mimeData()->urls())
        if (url.isLocalFile())
            names.append(url.toLocalFile());
    const Qt::KeyboardModifiers keys = event.modifiers();
    const bool alt = keys.testFlag(Qt::AltModifier) ||
                     (keys.testFlag(Qt::ControlModifier) && keys.testFlag(Qt::ShiftModifier));
    TTreeNode* added = FEditing.DropFiles(names, NodeAt(pos), alt);
    event.setDropAction(Qt::CopyAction);
    event.setAccepted(added != nullptr);
}
