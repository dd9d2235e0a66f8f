#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A D-Bus session bus of the test's own (dbus-daemon with a configuration that starts no
// services), so that nothing reaches the machine's desktop. While it lives,
// DBUS_SESSION_BUS_ADDRESS names it, for this process and the programs it starts.
class TPrivateBus {
public:
    TPrivateBus();
    ~TPrivateBus();
    TPrivateBus(const TPrivateBus&) = delete;
    TPrivateBus& operator=(const TPrivateBus&) = delete;
    // Empty when the daemon did not start.
    QString Address() const { return FAddress; }

private:
    QTemporaryDir FDir;
    QProcess FDaemon;
    QString FAddress;
};

// The desktop portal's global shortcuts, played by the helper program kor_fakeportal on the
// session bus of the environment. It reports what it is asked ("session", "bind", "close"
// lines, fields separated by tabs) and sends Activated signals on request.
class TFakeShortcutsPortal {
public:
    // `arguments`: "--bind-response N" answers BindShortcuts with N (1: the user cancelled),
    // "--trigger-description TEXT" is the desktop's description of the bound keys.
    explicit TFakeShortcutsPortal(const QStringList& arguments = {});
    ~TFakeShortcutsPortal();
    // True once the portal owns its name on the bus.
    bool Ready() const { return FReady; }
    // Waits for the next reported line that starts with `kind` ("bind", ...); its fields
    // after the kind, or an empty list after the timeout.
    QStringList WaitFor(const QString& kind, int timeoutMs = 60000);
    // Every line reported so far.
    QStringList Lines() const { return FLines; }
    // "activate ID": Activated for the last session; "activate-foreign ID": for a session
    // of another program.
    void Send(const QString& command);

private:
    bool ReadLines(int timeoutMs);

    QProcess FProcess;
    QStringList FLines;
    int FConsumed = 0;
    bool FReady = false;
};
