#pragma once

#include <QMutex>
#include <QSet>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <functional>
#include <optional>

class TTreeNode;

// One piece of icon work: a node, whether its children follow it into the queue, and
// whether its icon is computed again although it has one.
struct TDrawNode {
    TTreeNode* FNode = nullptr;
    bool FIncludeChilds = false;
    bool FUpdateEver = false;
};

// The background icon worker. It owns a first-in-first-out queue of nodes and hands each item
// to `handle`, which runs synchronously in the thread of `uiContext` (the user-interface
// thread); the worker itself never touches a node. Every queue operation is done under one
// mutex. When idle it sleeps up to 500 ms, woken early by new work or by Stop.
class TStdSetIcons final : public QThread {
public:
    using THandler = std::function<void(const TDrawNode&)>;

    // `uiContext` must live in the user-interface thread and outlive the worker.
    TStdSetIcons(QObject* uiContext, THandler handle, TTreeNode* aNode, bool IncludeChilds, bool UpdateEver);
    ~TStdSetIcons() override;

    // Appends an item unless the node is queued already. User-interface thread.
    void AddNode(TTreeNode* aNode, bool IncludeChilds, bool UpdateEver);
    // Drops the queued item of the node; an item taken out but not yet handled is dropped as
    // well. Call before the node is freed. User-interface thread.
    void DeleteNode(const TTreeNode* aNode);
    // Whether an item of the node is queued.
    bool IsUpdating(const TTreeNode* aNode) const;
    // Whether the worker is handling items (false while it sleeps).
    bool Active() const { return FActive; }
    // Ends the loop and waits for the thread. No item is handled after Stop returns. Call from
    // the user-interface thread; calls after the first do nothing.
    void Stop();

protected:
    void run() override;

private:
    // Runs in the user-interface thread.
    void HandleCurrent();

    QObject* FUiContext;
    THandler FHandle;
    mutable QMutex FMutex;
    QWaitCondition FWake;
    std::deque<TDrawNode> FList;
    QSet<const TTreeNode*> FQueued;     // the nodes with a live item in FList
    std::optional<TDrawNode> FDrawNode; // taken out of the queue, not yet handled
    std::atomic<bool> FActive = false;
    std::atomic<bool> FStopping = false;
};
