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
    if (aNode)
        FList.push_back({aNode, IncludeChilds, UpdateEver});
}

TStdSetIcons::~TStdSetIcons() {
    Stop();
}

void TStdSetIcons::AddNode(TTreeNode* aNode, bool IncludeChilds, bool UpdateEver) {
    if (!aNode)
        return;
    QMutexLocker lock(&FMutex);
    const bool queued =
        std::any_of(FList.begin(), FList.end(), [&](const TDrawNode& d) { return d.FNode == aNode; });
    if (queued)
        return;
    FList.push_back({aNode, IncludeChilds, UpdateEver});
    FWake.wakeAll();
}

void TStdSetIcons::DeleteNode(const TTreeNode* aNode) {
    QMutexLocker lock(&FMutex);
    const auto it =
        std::find_if(FList.begin(), FList.end(), [&](const TDrawNode& d) { return d.FNode == aNode; });
    if (it != FList.end())
        FList.erase(it);
    // The worker may have taken this node's item already; it must not reach the node.
    if (FDrawNode && FDrawNode->FNode == aNode)
        FDrawNode->FNode = nullptr;
}

bool TStdSetIcons::IsUpdating(const TTreeNode* aNode) const {
    QMutexLocker lock(&FMutex);
    return std::any_of(FList.begin(), FList.end(), [&](const TDrawNode& d) { return d.FNode == aNode; });
}

void TStdSetIcons::Stop() {
    {
        QMutexLocker lock(&FMutex);
        FStopping = true;
        FList.clear();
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
    if (item && item->FNode)
        FHandle(*item);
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
                FDrawNode = FList.front();
                FList.pop_front();
            }
            QMetaObject::invokeMethod(
                FUiContext, [this] { HandleCurrent(); }, Qt::BlockingQueuedConnection);
        }
    } catch (const std::exception&) {
        // The worker ends; the next expansion starts a new one.
    }
    FActive = false;
}
