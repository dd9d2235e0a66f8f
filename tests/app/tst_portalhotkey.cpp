// The hot key of a window on a desktop without key grabs (here: offscreen, no X server),
// through the desktop portal's global shortcuts: a fake portal on a private session bus sees
// the stored key bound with its trigger, and its Activated signal shows and hides the window.

#include "PortableTree.h"
#include "PrivateBus.h"
#include "TestFiles.h"

#include "main/Tfrmkor.h"
#include "shell/GlobalHotKey.h"
#include "shell/HotKeyCode.h"
#include "shell/StatusBar.h"
#include "system/LinuxPlatform.h"

#include <QApplication>
#include <QtTest>

namespace {

constexpr int CtrlAltK = 0x4000 | 0x8000 | 'K';

// A portable installation whose user stored `hotKey`.
struct TInstallation : TPortableTree {
    explicit TInstallation(int hotKey) {
        Put("User/Ini-User/" + TLinuxPlatform().LoginName() + ".INI",
            Crlf({"[Allgemein]", "Ini-Version=14", "Hotkey=" + QString::number(hotKey)}));
    }
};

} // namespace

class TestPortalHotKey : public QObject {
    Q_OBJECT
private slots:
    void portalTrigger_data();
    void portalTrigger();
    void storedKeyIsBoundAndToggles();
    void boundOnceAcrossRuns();
    void refusalShowsInTheStatusBar();
    void withoutPortalTheStatusBarSaysSo();
};

void TestPortalHotKey::portalTrigger_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("Ctrl+Alt+K") << CtrlAltK << "CTRL+ALT+k";
    QTest::newRow("Shift+F12") << (0x2000 | 0x7B) << "SHIFT+F12";
    QTest::newRow("Ctrl+Shift+5") << (0x4000 | 0x2000 | '5') << "CTRL+SHIFT+5";
    QTest::newRow("Alt+Space") << (0x8000 | 0x20) << "ALT+space";
    QTest::newRow("Ctrl+numpad plus") << (0x4000 | 0x6B) << "CTRL+KP_Add";
    QTest::newRow("Ctrl+Del") << (0x4000 | 0x2E) << "CTRL+Delete";
    QTest::newRow("numpad 3") << 0x63 << "KP_3";
    QTest::newRow("unknown key") << (0x4000 | 0xE5) << "";
}

void TestPortalHotKey::portalTrigger() {
    QFETCH(int, code);
    QFETCH(QString, trigger);
    QCOMPARE(THotKeyCode::FromShortCut(code).PortalTrigger(), trigger);
}

void TestPortalHotKey::storedKeyIsBoundAndToggles() {
    TInstallation inst(CtrlAltK);
    TFakeShortcutsPortal portal;
    QVERIFY(portal.Ready());
    Tfrmkor window(inst.Exe());
    const QStringList bind = portal.WaitFor("bind");
    QCOMPARE(bind.mid(1), QStringList({"show-window", "kor 3 anzeigen oder verbergen", "CTRL+ALT+k"}));
    QVERIFY(!window.isVisible());

    // Hidden: the key shows it; shown and active: the key hides it.
    portal.Send("activate show-window");
    QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 60000);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    portal.Send("activate show-window");
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
    portal.Send("activate show-window");
    QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 60000);
    QCOMPARE(window.StatusBar()->StatusText(), QString());
    // Bound once: the desktop asks its user no second time.
    QCOMPARE(portal.Lines().filter(QRegularExpression("^bind\t")).size(), 1);
}

// The desktop asks its user when a key is bound: once, not at every start; again only for
// a key changed in the settings.
void TestPortalHotKey::boundOnceAcrossRuns() {
    TFakeShortcutsPortal portal;
    const auto binds = [&] { return portal.Lines().filter(QRegularExpression("^bind\t")).size(); };
    {
        TGlobalHotKey first;
        QVERIFY(first.SetHotKey(CtrlAltK, true));
        QCOMPARE(portal.WaitFor("bind").value(3), QString("CTRL+ALT+k"));
        QTRY_VERIFY_WITH_TIMEOUT(first.IsBoundByPortal(), 60000);
    }
    TGlobalHotKey next; // the next start of the program
    QVERIFY(next.SetHotKey(CtrlAltK, true));
    QTRY_VERIFY_WITH_TIMEOUT(next.IsBoundByPortal(), 60000);
    QCOMPARE(binds(), 1);
    QVERIFY(next.SetHotKey(0x4000 | 0x8000 | 'J', true));
    QCOMPARE(portal.WaitFor("bind").value(3), QString("CTRL+ALT+j"));
    QTRY_VERIFY_WITH_TIMEOUT(next.IsBoundByPortal(), 60000);
    QCOMPARE(binds(), 2);
    QCOMPARE(next.Notice(), QString());
}

void TestPortalHotKey::refusalShowsInTheStatusBar() {
    TInstallation inst(CtrlAltK);
    TFakeShortcutsPortal portal({"--bind-response", "1"});
    QVERIFY(portal.Ready());
    Tfrmkor window(inst.Exe());
    QTRY_COMPARE_WITH_TIMEOUT(window.StatusBar()->StatusText(),
                              QString("Der globale Hotkey wurde am Desktop nicht bestätigt."), 60000);
}

void TestPortalHotKey::withoutPortalTheStatusBarSaysSo() {
    TInstallation inst(CtrlAltK);
    Tfrmkor window(inst.Exe());
    QVERIFY(
        window.StatusBar()->StatusText().startsWith("Der globale Hotkey braucht eine X11-Sitzung oder ein "
                                                    "Desktop-Portal"));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Before anything connects to the session bus: the window's connection goes to this one.
    TPrivateBus bus;
    if (bus.Address().isEmpty()) {
        qCritical("dbus-daemon (package dbus-daemon) did not start");
        return 1;
    }
    TestPortalHotKey test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_portalhotkey.moc"
