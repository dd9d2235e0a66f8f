#include "icons/IconUpdater.h"

#include "entries/StdEntry.h"
#include "services/IconService.h"
#include "tree/NodeTree.h"

TIconUpdater::TIconUpdater(TNodeTree& tree, IIconService& icons, QObject* parent)
    : QObject(parent), FIcons(icons) {
    tree.AddDeletionHook([this, alive = std::weak_ptr<bool>(FAlive)](TTreeNode& node) {
        if (alive.lock())
            StdElTreeItemDeletion(node);
    });
}

TIconUpdater::~TIconUpdater() {
    Stop();
}

void TIconUpdater::QueueIconUpdate(TTreeNode* Node, bool IncludeChilds, bool UpdateEver) {
    if (!Node || FStopped)
        return;
    if (FActiveIconThread && FSetIconThread && !FSetIconThread->isFinished()) {
        FSetIconThread->AddNode(Node, IncludeChilds, UpdateEver);
        return;
    }
    FSetIconThread = std::make_unique<TStdSetIcons>(
        this, [this](const TDrawNode& item) { HandleItem(item); }, Node, IncludeChilds, UpdateEver);
    FActiveIconThread = true;
    const TStdSetIcons* worker = FSetIconThread.get();
    connect(
        FSetIconThread.get(), &QThread::finished, this, [this, worker] { IconThreadTerminated(worker); },
        Qt::QueuedConnection);
    FSetIconThread->start(QThread::LowPriority);
}

void TIconUpdater::StdElTreeItemExpand(TTreeNode* node) {
    if (!node)
        return;
    for (int i = 0; i < node->ChildCount(); ++i)
        QueueChildOfExpanded(node->Child(i));
}

void TIconUpdater::QueueChildOfExpanded(TTreeNode* child) {
    const TStdEntry* e = child ? child->Entry() : nullptr;
    if (child && ((e && !e->FIsIconSet) || child->ImageIndex() == -1))
        QueueIconUpdate(child, false, false);
}

void TIconUpdater::StdElTreeItemDeletion(const TTreeNode& node) {
    if (FSetIconThread)
        FSetIconThread->DeleteNode(&node);
}

bool TIconUpdater::IsUpdating(const TTreeNode* node) const {
    return FSetIconThread && FSetIconThread->IsUpdating(node);
}

void TIconUpdater::Stop() {
    FStopped = true;
    // Stop delivers the worker's pending calls, its end notice among them: the worker is no
    // longer ours when that arrives.
    if (const std::unique_ptr<TStdSetIcons> worker = std::move(FSetIconThread))
        worker->Stop();
    FActiveIconThread = false;
}

void TIconUpdater::HandleItem(const TDrawNode& item) {
    TTreeNode* node = item.FNode;
    TStdEntry* e = node->Entry();
    // A node drawn in the meantime has its icon already.
    const bool needed = item.FUpdateEver || (e && !e->FIsIconSet) || node->ImageIndex() == -1;
    if (e && needed && (!IsNodeVisible || IsNodeVisible(node)))
        FIcons.SetIcon(*e);
    if (item.FIncludeChilds && FSetIconThread)
        for (int i = 0; i < node->ChildCount(); ++i)
            FSetIconThread->AddNode(node->Child(i), false, false);
}

void TIconUpdater::IconThreadTerminated(const TStdSetIcons* worker) {
    if (FStopped || FSetIconThread.get() != worker || !FSetIconThread->isFinished())
        return;
    FSetIconThread.reset();
    FActiveIconThread = false;
}
