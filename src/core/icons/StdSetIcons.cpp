#include "icons/StdSetIcons.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMetaObject>

#include <algorithm>
#include <exception>

TStdSetIcons::TStdSetIcons(QObject* uiContext, THandler handle, TTreeNode* aNode, bool IncludeChilds,
                           bool UpdateEver)
    : FUiContext(uiContext), FHandle(std::move(handle)) {
    if (aNode) {
        FList.push_back({aNode, IncludeChilds, UpdateEver});
        FQueued.insert(aNode);
    }
}

TStdSetIcons::~TStdSetIcons() {
    Stop();
}

void TStdSetIcons::AddNode(TTreeNode* aNode, bool IncludeChilds, bool UpdateEver) {
    if (!aNode)
        return;
    QMutexLocker lock(&FMutex);
    if (FQueued.contains(aNode))
        return;
    FQueued.insert(aNode);
    FList.push_back({aNode, IncludeChilds, UpdateEver});
    FWake.wakeAll();
}

void TStdSetIcons::DeleteNode(const TTreeNode* aNode) {
    QMutexLocker lock(&FMutex);
    // The item stays in the queue and is skipped when its turn comes: a search through a long
    // queue for every deleted node would cost too much on big trees.
    FQueued.remove(aNode);
    // The worker may have taken this node's item already; it must not reach the node.
    if (FDrawNode && FDrawNode->FNode == aNode)
        FDrawNode->FNode = nullptr;
}

bool TStdSetIcons::IsUpdating(const TTreeNode* aNode) const {
    QMutexLocker lock(&FMutex);
    return FQueued.contains(aNode);
}

void TStdSetIcons::Stop() {
    {
        QMutexLocker lock(&FMutex);
        FStopping = true;
        FList.clear();
        FQueued.clear();
        FDrawNode.reset();
        FWake.wakeAll();
    }
    requestInterruption();
    // The worker may be waiting for this thread to run its call: deliver that call (it does
    // nothing now) instead of waiting forever.
    while (!wait(QDeadlineTimer(20)))
        QCoreApplication::sendPostedEvents(FUiContext, QEvent::MetaCall);
}

void TStdSetIcons::HandleCurrent() {
    std::optional<TDrawNode> item;
    {
        QMutexLocker lock(&FMutex);
        if (FStopping)
            return;
        item = FDrawNode;
        FDrawNode.reset();
    }
    if (!item || !item->FNode)
        return;
    try {
        FHandle(*item);
    } catch (const std::exception&) {
        // A failed item ends the worker instead of escaping into the event loop.
        FStopping = true;
        requestInterruption();
    }
}

void TStdSetIcons::run() {
    try {
        while (!isInterruptionRequested()) {
            {
                QMutexLocker lock(&FMutex);
                if (FStopping)
                    break;
                if (FList.empty()) {
                    FActive = false;
                    FWake.wait(&FMutex, QDeadlineTimer(500));
                    continue;
                }
                FActive = true;
                const TDrawNode next = FList.front();
                FList.pop_front();
                // Items of deleted nodes are skipped.
                if (!FQueued.remove(next.FNode))
                    continue;
                FDrawNode = next;
            }
            QMetaObject::invokeMethod(
                FUiContext, [this] { HandleCurrent(); }, Qt::BlockingQueuedConnection);
        }
    } catch (const std::exception&) {
        // The worker ends; the next expansion starts a new one.
    }
    FActive = false;
}
