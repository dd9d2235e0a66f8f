#include "shell/HotKeyCode.h"

#include <QStringList>

#include <xkbcommon/xkbcommon.h>

namespace {

constexpr int scShift = 0x2000;
constexpr int scCtrl = 0x4000;
constexpr int scAlt = 0x8000;
// X modifier bits as the core protocol numbers them.
constexpr quint16 xShift = 1 << 0;
constexpr quint16 xControl = 1 << 2;
constexpr quint16 xMod1 = 1 << 3;

// Windows virtual keys that are neither letters, digits nor function keys, with the X keysym
// and the Qt key (on the numeric keypad where `Keypad` is set).
struct TVirtualKey {
    int Vk;
    quint32 KeySym;
    Qt::Key QtKey;
    bool Keypad;
};
constexpr TVirtualKey OtherKeys[] = {
    {0x08, 0xff08, Qt::Key_Backspace, false}, {0x09, 0xff09, Qt::Key_Tab, false},
    {0x0D, 0xff0d, Qt::Key_Return, false},    {0x13, 0xff13, Qt::Key_Pause, false},
    {0x1B, 0xff1b, Qt::Key_Escape, false},    {0x20, 0x0020, Qt::Key_Space, false},
    {0x21, 0xff55, Qt::Key_PageUp, false},    {0x22, 0xff56, Qt::Key_PageDown, false},
    {0x23, 0xff57, Qt::Key_End, false},       {0x24, 0xff50, Qt::Key_Home, false},
    {0x25, 0xff51, Qt::Key_Left, false},      {0x26, 0xff52, Qt::Key_Up, false},
    {0x27, 0xff53, Qt::Key_Right, false},     {0x28, 0xff54, Qt::Key_Down, false},
    {0x2C, 0xff61, Qt::Key_Print, false},     {0x2D, 0xff63, Qt::Key_Insert, false},
    {0x2E, 0xffff, Qt::Key_Delete, false},    {0x6A, 0xffaa, Qt::Key_Asterisk, true},
    {0x6B, 0xffab, Qt::Key_Plus, true},       {0x6D, 0xffad, Qt::Key_Minus, true},
    {0x6E, 0xffae, Qt::Key_Comma, true},      {0x6F, 0xffaf, Qt::Key_Slash, true},
};

quint32 KeySymOf(int vk) {
    if ((vk >= '0' && vk <= '9'))
        return quint32(vk);
    if (vk >= 'A' && vk <= 'Z')
        return quint32(vk - 'A' + 'a');
    if (vk >= 0x60 && vk <= 0x69) // numeric keypad 0..9
        return quint32(0xffb0 + vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87) // F1..F24
        return quint32(0xffbe + vk - 0x70);
    for (const TVirtualKey& k : OtherKeys)
        if (k.Vk == vk)
            return k.KeySym;
    return 0;
}

} // namespace

THotKeyCode THotKeyCode::FromShortCut(int code) {
    THotKeyCode result;
    result.KeySym = KeySymOf(code & 0xFF);
    if (!result.KeySym)
        return {};
    if (code & scShift)
        result.Modifiers |= xShift;
    if (code & scCtrl)
        result.Modifiers |= xControl;
    if (code & scAlt)
        result.Modifiers |= xMod1;
    return result;
}

int THotKeyCode::ShortCutOf(QKeyCombination key) {
    const Qt::KeyboardModifiers mods = key.keyboardModifiers();
    const int k = key.key();
    const bool keypad = mods.testFlag(Qt::KeypadModifier);
    int vk = 0;
    if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9)
        vk = 0x60 + (k - Qt::Key_0);
    else if (k >= Qt::Key_0 && k <= Qt::Key_9)
        vk = k;
    else if (k >= Qt::Key_A && k <= Qt::Key_Z)
        vk = k;
    else if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        vk = 0x70 + (k - Qt::Key_F1);
    else if (k == Qt::Key_Enter)
        vk = 0x0D;
    else
        for (const TVirtualKey& v : OtherKeys)
            if (v.QtKey == k && (!v.Keypad || keypad))
                vk = v.Vk;
    // The Windows key has no place in the code.
    if (!vk || mods.testFlag(Qt::MetaModifier))
        return 0;
    int code = vk;
    if (mods.testFlag(Qt::ShiftModifier))
        code |= scShift;
    if (mods.testFlag(Qt::ControlModifier))
        code |= scCtrl;
    if (mods.testFlag(Qt::AltModifier))
        code |= scAlt;
    return code;
}

QKeyCombination THotKeyCode::KeyOf(int code) {
    const int vk = code & 0xFF;
    Qt::KeyboardModifiers mods;
    int key = 0;
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        key = vk;
    } else if (vk >= 0x60 && vk <= 0x69) {
        key = Qt::Key_0 + (vk - 0x60);
        mods |= Qt::KeypadModifier;
    } else if (vk >= 0x70 && vk <= 0x87) {
        key = Qt::Key_F1 + (vk - 0x70);
    } else {
        for (const TVirtualKey& v : OtherKeys)
            if (v.Vk == vk) {
                key = v.QtKey;
                if (v.Keypad)
                    mods |= Qt::KeypadModifier;
            }
    }
    if (!key)
        return QKeyCombination();
    if (code & scShift)
        mods |= Qt::ShiftModifier;
    if (code & scCtrl)
        mods |= Qt::ControlModifier;
    if (code & scAlt)
        mods |= Qt::AltModifier;
    return QKeyCombination(mods, Qt::Key(key));
}

QString THotKeyCode::PortalTrigger() const {
    if (!IsValid())
        return {};
    char name[64];
    if (xkb_keysym_get_name(KeySym, name, sizeof name) <= 0)
        return {};
    QStringList parts;
    if (Modifiers & xControl)
        parts << QStringLiteral("CTRL");
    if (Modifiers & xMod1)
        parts << QStringLiteral("ALT");
    if (Modifiers & xShift)
        parts << QStringLiteral("SHIFT");
    parts << QString::fromLatin1(name);
    return parts.join(u'+');
}
