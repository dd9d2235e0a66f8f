#include "shell/GlobalHotKey.h"

#include "system/PortalGlobalShortcuts.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Every key code that yields `keySym` in one of its columns.
std::vector<quint8> KeyCodesOf(xcb_connection_t* c, quint32 keySym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), quint8(count)),
                                       nullptr),
        &std::free);
    std::vector<quint8> codes;
    if (!reply)
        return codes;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perCode = reply->keysyms_per_keycode;
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < perCode; ++j)
            if (syms[i * perCode + j] == keySym) {
                codes.push_back(quint8(first + i));
                break;
            }
    return codes;
}

// Caps Lock and Num Lock must not stop the key from working.
constexpr quint16 IgnoredLocks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr quint16 RelevantModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// A Wayland session: an X connection there (XWayland) sees keys only while one of its own
// windows has the focus.
bool WaylandSession() {
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

TGlobalHotKey::TGlobalHotKey(QObject* parent, const QDBusConnection& bus) : QObject(parent), FBus(bus) {}

bool TGlobalHotKey::Available() const {
    return Connection() != nullptr || TPortalGlobalShortcuts::Available(FBus);
}

QString TGlobalHotKey::UnavailableNotice() {
    return QStringLiteral("Der globale Hotkey braucht eine X11-Sitzung oder ein Desktop-Portal mit globalen "
                          "Tastenkürzeln; diese Sitzung bietet keins von beiden.");
}

TGlobalHotKey::~TGlobalHotKey() {
    Release();
    if (FFilterInstalled)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TGlobalHotKey::SetHotKey(int shortCut, bool active) {
    Release();
    FNotice.clear();
    if (!active || shortCut == 0)
        return true;
    FKey = THotKeyCode::FromShortCut(shortCut);
    if (!FKey.IsValid()) {
        FNotice = QStringLiteral("Diese Taste kann nicht als globaler Hotkey verwendet werden.");
        return false;
    }
    const bool x11 = Connection() != nullptr;
    if (x11 && !WaylandSession())
        return Grab();
    if (TPortalGlobalShortcuts::Available(FBus)) {
        if (!FPortal) {
            FPortal = new TPortalGlobalShortcuts(FBus, this);
            connect(FPortal, &TPortalGlobalShortcuts::Activated, this, &TGlobalHotKey::HotKeyHotKey);
            connect(FPortal, &TPortalGlobalShortcuts::Failed, this, [this](const QString& text) {
                FNotice = text;
                emit NoticeChanged(FNotice);
            });
        }
        // Bound once: what the desktop keeps from an earlier run stays (the user may have
        // given it other keys there); a key changed in this run is offered anew.
        const bool changed = FPortalKey.IsValid() && !(FPortalKey == FKey);
        FPortalKey = FKey;
        FPortal->Bind(PortalShortcutId(), PortalDescription(), FKey.PortalTrigger(), !changed);
        return true;
    }
    if (x11)
        return Grab();
    FNotice = UnavailableNotice();
    return false;
}

bool TGlobalHotKey::IsBoundByPortal() const {
    return FPortal && FPortal->IsBound();
}

bool TGlobalHotKey::Grab() {
    xcb_connection_t* c = Connection();
    const xcb_window_t root = RootWindow(c);
    bool refused = false;
    for (quint8 code : KeyCodesOf(c, FKey.KeySym))
        for (quint16 lock : IgnoredLocks) {
            const quint16 mods = FKey.Modifiers | lock;
            xcb_void_cookie_t cookie =
                xcb_grab_key_checked(c, 1, root, mods, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
                std::free(error);
                refused = true;
            } else {
                FGrabbed.push_back({code, mods});
            }
        }
    if (FGrabbed.empty() || refused) {
        Release();
        FNotice = QStringLiteral("Der Hotkey ist bereits von einem anderen Programm belegt.");
        return false;
    }
    if (!FFilterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        FFilterInstalled = true;
    }
    return true;
}

void TGlobalHotKey::Release() {
    if (FPortal)
        FPortal->Release();
    if (FGrabbed.empty())
        return;
    if (xcb_connection_t* c = Connection()) {
        const xcb_window_t root = RootWindow(c);
        for (const TGrab& g : FGrabbed)
            xcb_ungrab_key(c, g.KeyCode, root, g.Modifiers);
        xcb_flush(c);
    }
    FGrabbed.clear();
}

bool TGlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (FGrabbed.empty() || eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    for (const TGrab& g : FGrabbed)
        if (g.KeyCode == key->detail && (key->state & RelevantModifiers) == FKey.Modifiers) {
            emit HotKeyHotKey();
            return true;
        }
    return false;
}
