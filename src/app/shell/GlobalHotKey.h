#pragma once

#include "shell/HotKeyCode.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

#include <vector>

// The application-wide hot key. On X11 the key is grabbed on the root window, so it reaches
// the program whichever window is active. Where no grab is possible (Wayland, no display)
// `Notice()` says why, for the settings dialog to show.
class TGlobalHotKey final : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TGlobalHotKey(QObject* parent = nullptr);
    ~TGlobalHotKey() override;

    // Sets the stored shortcut code and grabs it when `active`; the previous key is released.
    // False when the key could not be grabbed.
    bool SetHotKey(int shortCut, bool active);
    bool IsGrabbed() const { return !FGrabbed.empty(); }
    QString Notice() const { return FNotice; }
    // Whether this session lets a program grab keys for itself; the notice says why not.
    static bool Available();
    static QString UnavailableNotice();

signals:
    void HotKeyHotKey();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void Release();

    struct TGrab {
        quint8 KeyCode;
        quint16 Modifiers;
    };
    std::vector<TGrab> FGrabbed;
    THotKeyCode FKey;
    QString FNotice;
    bool FFilterInstalled = false;
};
