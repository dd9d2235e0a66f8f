// The background icon worker: what it queues, what it hands to the user-interface thread,
// what deleting a node takes out of its queue, and stopping it before the tree goes.

#include "FakePlatform.h"

#include "entries/StdEntry.h"
#include "icons/IconUpdater.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QtTest>

namespace {

// Records every icon computation with the thread it ran in.
class TThreadIcons final : public IIconService {
public:
    // Calls holds the KurzInfo of each computed entry in order, and Threads the thread each
    // computation ran in, at the same index.
    QStringList Calls;
    QList<QThread*> Threads;
    void SetIcon(TStdEntry& entry) override {
        Calls << entry.KurzInfo();
        Threads << QThread::currentThread();
        // Marking the entry done with a real image index makes a later unforced request for this
        // node a no-op, as includeChildsQueuesChildren checks.
        entry.FIsIconSet = true;
        entry.Node()->SetImageIndex(7);
    }
};

// Waits without handling events, so that the worker's call stays undelivered.
bool WaitWithoutEvents(const std::function<bool()>& done) {
    // Two minutes at most; on expiry it returns false so the QVERIFY fails instead of hanging.
    QDeadlineTimer deadline(120000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Sleeping instead of processing events keeps any queued call to this thread undelivered,
        // so the worker stays blocked at its hand-over.
        QThread::msleep(1);
    }
    return true;
}

} // namespace

class TstIconsWorker : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void expandQueuesChildrenWithoutIcon();
    void onlyVisibleNodes();
    void includeChildsQueuesChildren();
    void nodeQueuedOnce();
    void deleteNodeRemovesExactlyItsItem();
    void deletedNodeInHandOverIsSkipped();
    void stopBeforeClear();
    void destroyedUpdaterLeavesTreeAlone();

private:
    TTreeNode* Child(TTreeNode* parent, const QString& label, int art = artDatei);

    std::unique_ptr<TTreeFixture> F;
    std::unique_ptr<TThreadIcons> Icons;
    std::unique_ptr<TIconUpdater> Updater;
    TTreeNode* Group = nullptr;
};

void TstIconsWorker::init() {
    F = std::make_unique<TTreeFixture>();
    Icons = std::make_unique<TThreadIcons>();
    // The updater gets the recording service Icons, not the fixture's own F->Icons.
    Updater = std::make_unique<TIconUpdater>(F->Nodes(), *Icons);
    TTreeNode* root = F->AddList("L");
    Group = Child(root, "G", artGruppe);
    // Clears what building the list and group left in the fixture's log.
    F->Icons.SetIconCalls.clear();
}

void TstIconsWorker::cleanup() {
    // Updater goes first, so its worker is stopped while the tree and the icon service it refers
    // to still exist.
    Updater.reset();
    F.reset();
    Icons.reset();
}

TTreeNode* TstIconsWorker::Child(TTreeNode* parent, const QString& label, int art) {
    TTreeNode* n = F->Nodes().AddChild(parent, label);
    // The tests expect the label back from KurzInfo in the recorded calls.
    F->Tree.BindEntry(n, label, art, "", "", label + ".txt", "/nirgends/");
    return n;
}

// "c" has its icon and index 3, so it is skipped; "d" is marked done but has index -1, so it is
// queued again, giving a, b, d.
void TstIconsWorker::expandQueuesChildrenWithoutIcon() {
    Child(Group, "a");
    Child(Group, "b");
    TTreeNode* done = Child(Group, "c");
    done->Entry()->FIsIconSet = true;
    done->SetImageIndex(3);
    TTreeNode* noImage = Child(Group, "d");
    noImage->Entry()->FIsIconSet = true;
    noImage->SetImageIndex(-1);

    Updater->StdElTreeItemExpand(Group);
    QVERIFY(Updater->ActiveIconThread());
    QTRY_COMPARE(Icons->Calls, (QStringList{"a", "b", "d"}));
    // Every computation ran in the test's thread, so the worker only hands nodes over and never
    // calls SetIcon itself.
    for (QThread* t : std::as_const(Icons->Threads))
        QCOMPARE(t, QThread::currentThread());
}

void TstIconsWorker::onlyVisibleNodes() {
    Child(Group, "a");
    Child(Group, "hidden");
    Child(Group, "b");
    QStringList asked;
    // Asked once per child in order; "hidden" returns false and never reaches SetIcon.
    Updater->IsNodeVisible = [&](const TTreeNode* n) {
        asked << n->Text();
        return n->Text() != "hidden";
    };
    Updater->StdElTreeItemExpand(Group);
    QTRY_COMPARE(asked, (QStringList{"a", "hidden", "b"}));
    QCOMPARE(Icons->Calls, (QStringList{"a", "b"}));
}

void TstIconsWorker::includeChildsQueuesChildren() {
    Child(Group, "a");
    TTreeNode* b = Child(Group, "b");
    Child(b, "b1");
    // With the second argument true, "G" and its direct children are queued, but not the
    // grandchild "b1".
    Updater->QueueIconUpdate(Group, true, false);
    QTRY_COMPARE(Icons->Calls, (QStringList{"G", "a", "b"}));
    // Only the direct children follow.
    QTRY_VERIFY(!Updater->IsUpdating(b));
    QCOMPARE(Icons->Calls.size(), 3);

    // A node that has its icon is computed again only when told so.
    Updater->QueueIconUpdate(b, false, false);
    // "b" already has its icon and is not forced, so it adds nothing; the third argument forces
    // "G", giving exactly one more call.
    Updater->QueueIconUpdate(Group, false, true);
    QTRY_COMPARE(Icons->Calls.size(), 4);
    QCOMPARE(Icons->Calls.last(), QString("G"));
}

void TstIconsWorker::nodeQueuedOnce() {
    TTreeNode* a = Child(Group, "a");
    TTreeNode* b = Child(Group, "b");
    Updater->QueueIconUpdate(a, false, false);
    // The worker holds "a" until this thread handles events; "b" stays queued.
    QVERIFY(WaitWithoutEvents([&] { return !Updater->IsUpdating(a); }));
    Updater->QueueIconUpdate(b, false, false);
    // The repeated request must not add a second item for "b".
    Updater->QueueIconUpdate(b, false, false);
    QVERIFY(Updater->IsUpdating(b));
    QTRY_COMPARE(Icons->Calls, (QStringList{"a", "b"}));
    // One more pass over events shows that no late duplicate of "b" arrives.
    QTest::qWait(0);
    QCOMPARE(Icons->Calls, (QStringList{"a", "b"}));
}

void TstIconsWorker::deleteNodeRemovesExactlyItsItem() {
    TTreeNode* first = Child(Group, "first");
    TTreeNode* b = Child(Group, "b");
    TTreeNode* c = Child(Group, "c");
    TTreeNode* d = Child(Group, "d");
    Updater->QueueIconUpdate(first, false, false);
    QVERIFY(WaitWithoutEvents([&] { return !Updater->IsUpdating(first); }));
    for (TTreeNode* n : {b, c, d})
        Updater->QueueIconUpdate(n, false, false);

    // Only c's queue item goes; b and d before and after it stay queued.
    F->Nodes().Delete(c);
    QVERIFY(Updater->IsUpdating(b));
    QVERIFY(Updater->IsUpdating(d));
    TTreeNode* again = Child(Group, "c2");
    // A node added after the deletion is not seen as queued.
    QVERIFY(!Updater->IsUpdating(again));
    QTRY_COMPARE(Icons->Calls, (QStringList{"first", "b", "d"}));
}

void TstIconsWorker::deletedNodeInHandOverIsSkipped() {
    TTreeNode* a = Child(Group, "a");
    Child(Group, "b");
    Updater->QueueIconUpdate(a, false, false);
    // The worker has taken "a" out of the queue and waits for this thread.
    QVERIFY(WaitWithoutEvents([&] { return !Updater->IsUpdating(a); }));
    // Deleting "a" while its hand-over is pending must make that delivery skip it.
    F->Nodes().Delete(a);
    // With "a" gone, child 0 is "b".
    Updater->QueueIconUpdate(Group->Child(0), false, false);
    QTRY_COMPARE(Icons->Calls, QStringList{"b"});
}

void TstIconsWorker::stopBeforeClear() {
    QList<TTreeNode*> nodes;
    // Twenty children keep the queue full while Stop runs.
    for (int i = 0; i < 20; ++i)
        nodes << Child(Group, QString("n%1").arg(i));
    Updater->StdElTreeItemExpand(Group);
    // The worker waits for this thread with the first item while Stop runs.
    QVERIFY(WaitWithoutEvents([&] { return !Updater->IsUpdating(nodes.first()); }));
    Updater->Stop();
    QVERIFY(!Updater->ActiveIconThread());
    QVERIFY(!Updater->IsUpdating(nodes.last()));
    // The pending hand-over of the first item is delivered now, but after Stop it computes
    // nothing.
    QCoreApplication::processEvents();
    QCOMPARE(Icons->Calls, QStringList{});

    F->Nodes().Clear();
    QCoreApplication::processEvents();
    QCOMPARE(Icons->Calls, QStringList{});
    // Nothing starts again afterwards.
    TTreeNode* late = Child(F->AddList("M"), "late");
    // After Stop, queueing does not start a new worker.
    Updater->QueueIconUpdate(late, false, false);
    QVERIFY(!Updater->ActiveIconThread());
}

void TstIconsWorker::destroyedUpdaterLeavesTreeAlone() {
    Child(Group, "a");
    Updater->StdElTreeItemExpand(Group);
    Updater.reset();
    F->Nodes().Clear();
    QCoreApplication::processEvents();
    // One computation is allowed, for an item already handed over before the reset; the rest of
    // the queue goes with the updater.
    QVERIFY(Icons->Calls.size() <= 1);
}

QTEST_GUILESS_MAIN(TstIconsWorker)
#include "tst_icons_worker.moc"
