#pragma once

#include "tree/NodeTree.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class QThread;
class TStdEntry;

// Reads the plain text of every note in a worker thread once lists are loaded, so that the
// first search through the notes does not stop the window. The tree stays in its own thread:
// the worker gets the note lines (shared, not copied) and hands its results back as queued
// calls, which keep a text only for an entry that still has the same lines. A note the
// worker has not reached yet is read by the search itself, as before.
class TNoteTextReader final : public QObject, private ITreeObserver {
    Q_OBJECT
public:
    explicit TNoteTextReader(TNodeTree& tree, QObject* parent = nullptr);
    ~TNoteTextReader() override;

    // Reads the notes the tree holds once the events waiting now are handled; the tree
    // reports its loaded lists by itself.
    void Start();
    // Whether a start waits for its turn.
    bool Pending() const { return FStartQueued; }
    // Whether a worker is reading.
    bool Busy() const;

    struct TItem {
        const TStdEntry* Entry;
        QStringList Lines;
        QString Plain;
    };

private:
    void TreeReset() override { Start(); }
    void Run();
    void Cancel();
    void Adopt(unsigned generation, const std::vector<TItem>& items);

    TNodeTree& FTree;
    std::unique_ptr<QThread> FThread;
    std::shared_ptr<std::atomic<bool>> FCancel;
    // Counts removals: results of an older count may name entries that are gone.
    unsigned FGeneration = 0;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    bool FStartQueued = false;
};
