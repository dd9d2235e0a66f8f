/*
 * Fills in the plain text of notes on a low-priority worker thread, so that the tree's entries
 * need not convert their note lines when first searched. Run collects every entry that has note
 * lines but no plain text, and the worker converts them, handing results back in chunks as queued
 * calls that Adopt applies on the reader's thread. Start only queues one Run at a time, and each
 * Run first stops any worker still going. A generation counter, raised on every node deletion,
 * makes Adopt drop chunks produced before a deletion.
 */
#include "tree/NoteTextReader.h"

#include "entries/StdEntry.h"

#include <QThread>
#include <QTimer>

#include <utility>

namespace {
// Results handed back per queued call: small enough that taking them over never stalls.
constexpr size_t ChunkSize = 256;
} // namespace

TNoteTextReader::TNoteTextReader(TNodeTree& tree, QObject* parent) : QObject(parent), FTree(tree) {
    FTree.AddObserver(this);
    // The weak pointer to FAlive stops the hook from touching the counter once the reader is gone,
    // since FAlive dies with it.
    FTree.AddDeletionHook([this, alive = std::weak_ptr<bool>(FAlive)](TTreeNode&) {
        if (alive.lock())
            ++FGeneration;
    });
}

TNoteTextReader::~TNoteTextReader() {
    FTree.RemoveObserver(this);
    // Blocks until the worker has stopped, so the thread no longer runs code that uses this
    // object.
    Cancel();
}

void TNoteTextReader::Start() {
    // Once the events waiting now (the window's first painting among them) are done.
    if (!std::exchange(FStartQueued, true))
        QTimer::singleShot(0, this, &TNoteTextReader::Run);
}

bool TNoteTextReader::Busy() const {
    return FThread && !FThread->isFinished();
}

void TNoteTextReader::Cancel() {
    if (!FThread)
        return;
    FCancel->store(true);
    FThread->wait();
    FThread.reset();
}

void TNoteTextReader::Run() {
    // Cleared first, so a Start made while this Run works queues a fresh Run.
    FStartQueued = false;
    Cancel();
    std::vector<TItem> items;
    FTree.ForEach([&](TTreeNode& n) {
        const TStdEntry* e = n.Entry();
        if (e && !e->Lines().isEmpty() && !e->HasNotePlainText())
            items.push_back({e, e->Lines(), {}});
    });
    if (items.empty())
        return;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    FCancel = cancel;
    // Captured once: any node deleted while the worker reads makes all of its later chunks stale.
    const unsigned generation = FGeneration;
    FThread.reset(QThread::create([this, cancel, generation, items = std::move(items)]() mutable {
        std::vector<TItem> chunk;
        // The chunk is moved into the queued call and then cleared for reuse.
        const auto handBack = [&] {
            QMetaObject::invokeMethod(
                this, [this, generation, done = std::move(chunk)] { Adopt(generation, done); },
                Qt::QueuedConnection);
            chunk.clear();
        };
        for (TItem& item : items) {
            // Checked per item; on cancel the partly filled chunk is not handed back.
            if (cancel->load())
                return;
            item.Plain = TStdEntry::PlainTextOf(item.Lines);
            chunk.push_back(std::move(item));
            if (chunk.size() == ChunkSize)
                handBack();
        }
        if (!chunk.empty())
            handBack();
    }));
    FThread->start(QThread::LowPriority);
}

void TNoteTextReader::Adopt(unsigned generation, const std::vector<TItem>& items) {
    // A deletion since the worker started may have freed an entry named here, so the whole chunk
    // is dropped.
    if (generation != FGeneration)
        return;
    for (const TItem& item : items)
        item.Entry->AdoptNotePlainText(item.Lines, item.Plain);
}
