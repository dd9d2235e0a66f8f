#pragma once

#include "shell/HotKeyCode.h"

#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <vector>

class TPortalGlobalShortcuts;

// The application-wide hot key. In an X11 session the key is grabbed on the root window, so it
// reaches the program whichever window is active. On Wayland it is bound through the desktop
// portal's global shortcuts where the desktop offers them (the desktop confirms it with the
// user). Where neither works `Notice()` says why, for the status bar and the settings dialog.
class TGlobalHotKey final : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // `bus`: the session bus on which the desktop portal is asked.
    explicit TGlobalHotKey(QObject* parent = nullptr,
                           const QDBusConnection& bus = QDBusConnection::sessionBus());
    ~TGlobalHotKey() override;

    // Sets the stored shortcut code and grabs or binds it when `active`; the previous key is
    // released. False when the key cannot work; a binding through the portal may still fail
    // later, which `NoticeChanged` reports.
    bool SetHotKey(int shortCut, bool active);
    bool IsGrabbed() const { return !FGrabbed.empty(); }
    // Bound through the desktop portal (the desktop may show it with other keys).
    bool IsBoundByPortal() const;
    QString Notice() const { return FNotice; }
    // Whether this session lets a program have a global key (a grab or the desktop portal);
    // the notice says why not.
    bool Available() const;
    static QString UnavailableNotice();

    // The shortcut id and the text under which the desktop lists the hot key.
    static QString PortalShortcutId() { return QStringLiteral("show-window"); }
    static QString PortalDescription() { return QStringLiteral("kor 3 anzeigen oder verbergen"); }

signals:
    void HotKeyHotKey();
    // The hot key stopped working after `SetHotKey` returned (the desktop refused it).
    void NoticeChanged(const QString& notice);

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool Grab();
    void Release();

    struct TGrab {
        quint8 KeyCode;
        quint16 Modifiers;
    };
    std::vector<TGrab> FGrabbed;
    THotKeyCode FKey;
    QString FNotice;
    bool FFilterInstalled = false;
    QDBusConnection FBus;
    TPortalGlobalShortcuts* FPortal = nullptr;
    THotKeyCode FPortalKey; // the key last offered to the portal in this run
};
