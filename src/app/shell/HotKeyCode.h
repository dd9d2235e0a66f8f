#pragma once

#include <QKeyCombination>
#include <QString>
#include <QtGlobal>

// The stored hot key is a Windows shortcut code: the virtual key in the low byte and the
// modifier flags 0x2000 (Shift), 0x4000 (Ctrl) and 0x8000 (Alt) above it. Here it becomes an
// X keysym with X modifier bits.
struct THotKeyCode {
    quint32 KeySym = 0;    // 0: the key has no X equivalent
    quint16 Modifiers = 0; // XCB_MOD_MASK_SHIFT | _CONTROL | _1 (Alt)

    static THotKeyCode FromShortCut(int code);
    // The shortcut code of a key combination pressed in a hot-key field; 0 for a key or
    // modifier that has no code.
    static int ShortCutOf(QKeyCombination key);
    // The key combination of a shortcut code; an empty one for 0 or a key without equivalent.
    static QKeyCombination KeyOf(int code);
    bool IsValid() const { return KeySym != 0; }
    // The key as the desktop portal's global shortcuts name a trigger: modifiers, then the
    // XKB key name, joined by "+" ("CTRL+ALT+k", "SHIFT+F12"); empty for an invalid key.
    QString PortalTrigger() const;
    friend bool operator==(const THotKeyCode&, const THotKeyCode&) = default;
};
