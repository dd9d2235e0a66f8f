// The hot key through the desktop portal's global shortcuts, against a fake portal on a
// private session bus: one session, the shortcut bound with its trigger, presses of our own
// shortcut only, a refusal told in German, the session closed when released.

#include "PrivateBus.h"

#include "system/PortalGlobalShortcuts.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QtTest>

class TestPortalShortcuts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void availableOnlyWithThePortal();
    void bindsOnceWithTheTrigger_data();
    void bindsOnceWithTheTrigger();
    void pressesOfItsOwnShortcutOnly();
    void knownShortcutIsKept();
    void refusalIsTold();
    void rebindingClosesTheOldSession();

private:
    std::unique_ptr<TPrivateBus> FBus;
    QDBusConnection Bus() const { return QDBusConnection(QStringLiteral("portal-test")); }
};

void TestPortalShortcuts::initTestCase() {
    FBus = std::make_unique<TPrivateBus>();
    QVERIFY2(!FBus->Address().isEmpty(), "dbus-daemon (package dbus-daemon) did not start");
    QVERIFY(QDBusConnection::connectToBus(FBus->Address(), QStringLiteral("portal-test")).isConnected());
}

void TestPortalShortcuts::cleanupTestCase() {
    QDBusConnection::disconnectFromBus(QStringLiteral("portal-test"));
    FBus.reset();
}

void TestPortalShortcuts::availableOnlyWithThePortal() {
    QVERIFY(!TPortalGlobalShortcuts::Available(Bus()));
    QVERIFY(!TPortalGlobalShortcuts::Available(QDBusConnection(QStringLiteral("no such bus"))));
    TFakeShortcutsPortal portal;
    QVERIFY(portal.Ready());
    QVERIFY(TPortalGlobalShortcuts::Available(Bus()));
}

void TestPortalShortcuts::bindsOnceWithTheTrigger_data() {
    QTest::addColumn<QString>("desktopSays"); // the desktop's own description of the keys
    QTest::newRow("the preferred keys") << "";
    QTest::newRow("keys the user chose") << "Meta+K";
}

void TestPortalShortcuts::bindsOnceWithTheTrigger() {
    QFETCH(QString, desktopSays);
    TFakeShortcutsPortal portal(desktopSays.isEmpty() ? QStringList{}
                                                      : QStringList{"--trigger-description", desktopSays});
    QVERIFY(portal.Ready());
    TPortalGlobalShortcuts shortcuts(Bus());
    QSignalSpy bound(&shortcuts, &TPortalGlobalShortcuts::Bound);
    shortcuts.Bind("show-window", "kor 3 anzeigen oder verbergen", "CTRL+ALT+k");

    const QStringList session = portal.WaitFor("session");
    QCOMPARE(session.size(), 1);
    const QStringList bind = portal.WaitFor("bind");
    QCOMPARE(bind,
             QStringList({session.first(), "show-window", "kor 3 anzeigen oder verbergen", "CTRL+ALT+k"}));
    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, 60000);
    QCOMPARE(bound.first().first().toString(), desktopSays.isEmpty() ? QString("CTRL+ALT+k") : desktopSays);
    QVERIFY(shortcuts.IsBound());
    // One binding per session; the desktop asks the user no second time.
    shortcuts.Release();
    QCOMPARE(portal.WaitFor("close"), session);
    QCOMPARE(portal.Lines().filter(QRegularExpression("^bind\t")).size(), 1);
}

void TestPortalShortcuts::pressesOfItsOwnShortcutOnly() {
    TFakeShortcutsPortal portal;
    TPortalGlobalShortcuts shortcuts(Bus());
    QSignalSpy bound(&shortcuts, &TPortalGlobalShortcuts::Bound);
    QSignalSpy activated(&shortcuts, &TPortalGlobalShortcuts::Activated);
    shortcuts.Bind("show-window", "kor 3 anzeigen oder verbergen", "SHIFT+F12");
    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, 60000);
    // Another shortcut, and ours in another program's session, come first; signals of one
    // sender arrive in order, so once ours is there the others were seen and left.
    portal.Send("activate anderes");
    portal.Send("activate-foreign show-window");
    portal.Send("activate show-window");
    QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 60000);
    QCOMPARE(activated.first().first().toString(), QString("show-window"));
    portal.Send("activate show-window");
    QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 2, 60000);
}

// A shortcut the desktop remembers from an earlier run is not bound again: the desktop
// would ask its user once more, and the keys the user gave it there stay.
void TestPortalShortcuts::knownShortcutIsKept() {
    TFakeShortcutsPortal portal({"--known", "show-window"});
    TPortalGlobalShortcuts shortcuts(Bus());
    QSignalSpy bound(&shortcuts, &TPortalGlobalShortcuts::Bound);
    QSignalSpy activated(&shortcuts, &TPortalGlobalShortcuts::Activated);
    shortcuts.Bind("show-window", "kor 3 anzeigen oder verbergen", "CTRL+ALT+k");
    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, 60000);
    QCOMPARE(bound.first().first().toString(), QString("Meta+K"));
    QVERIFY(shortcuts.IsBound());
    portal.Send("activate show-window");
    QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 60000);
    QVERIFY(portal.Lines().filter(QRegularExpression("^bind\t")).isEmpty());

    // Keys changed in this run are offered to the desktop all the same.
    shortcuts.Bind("show-window", "kor 3 anzeigen oder verbergen", "CTRL+ALT+j", false);
    QCOMPARE(portal.WaitFor("bind").value(3), QString("CTRL+ALT+j"));
    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 2, 60000);
}

void TestPortalShortcuts::refusalIsTold() {
    TFakeShortcutsPortal portal({"--bind-response", "1"});
    TPortalGlobalShortcuts shortcuts(Bus());
    QSignalSpy failed(&shortcuts, &TPortalGlobalShortcuts::Failed);
    QSignalSpy bound(&shortcuts, &TPortalGlobalShortcuts::Bound);
    shortcuts.Bind("show-window", "kor 3 anzeigen oder verbergen", "CTRL+ALT+k");
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 60000);
    QCOMPARE(failed.first().first().toString(),
             QString("Der globale Hotkey wurde am Desktop nicht bestätigt."));
    QCOMPARE(bound.count(), 0);
    QVERIFY(!shortcuts.IsBound());
    // The session of the refused shortcut is not left open.
    const QStringList session = portal.WaitFor("session");
    QVERIFY(!session.isEmpty());
    QCOMPARE(portal.WaitFor("close"), session);
}

void TestPortalShortcuts::rebindingClosesTheOldSession() {
    TFakeShortcutsPortal portal;
    TPortalGlobalShortcuts shortcuts(Bus());
    QSignalSpy bound(&shortcuts, &TPortalGlobalShortcuts::Bound);
    QSignalSpy activated(&shortcuts, &TPortalGlobalShortcuts::Activated);
    shortcuts.Bind("show-window", "kor 3 anzeigen oder verbergen", "CTRL+ALT+k");
    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, 60000);
    const QStringList first = portal.WaitFor("session");
    // A changed hot key: a new session with the new keys; the old one is closed.
    shortcuts.Bind("show-window", "kor 3 anzeigen oder verbergen", "CTRL+ALT+j", false);
    QCOMPARE(portal.WaitFor("close"), first);
    const QStringList second = portal.WaitFor("session");
    QVERIFY(!second.isEmpty() && second != first);
    QCOMPARE(portal.WaitFor("bind").value(3), QString("CTRL+ALT+j"));
    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 2, 60000);
    portal.Send("activate show-window");
    QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 60000);
}

QTEST_GUILESS_MAIN(TestPortalShortcuts)
#include "tst_portalshortcuts.moc"
