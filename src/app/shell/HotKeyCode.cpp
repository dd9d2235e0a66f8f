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

// Windows virtual keys that are neither letters, digits nor function keys.
struct TVirtualKey {
    int Vk;
    quint32 KeySym;
};
constexpr TVirtualKey OtherKeys[] = {
    {0x08, 0xff08}, // Backspace
    {0x09, 0xff09}, // Tab
    {0x0D, 0xff0d}, // Return
    {0x13, 0xff13}, // Pause
    {0x1B, 0xff1b}, // Escape
    {0x20, 0x0020}, // Space
    {0x21, 0xff55}, // Prior
    {0x22, 0xff56}, // Next
    {0x23, 0xff57}, // End
    {0x24, 0xff50}, // Home
    {0x25, 0xff51}, // Left
    {0x26, 0xff52}, // Up
    {0x27, 0xff53}, // Right
    {0x28, 0xff54}, // Down
    {0x2C, 0xff61}, // Print
    {0x2D, 0xff63}, // Insert
    {0x2E, 0xffff}, // Delete
    {0x6A, 0xffaa}, // KP_Multiply
    {0x6B, 0xffab}, // KP_Add
    {0x6D, 0xffad}, // KP_Subtract
    {0x6E, 0xffae}, // KP_Decimal
    {0x6F, 0xffaf}, // KP_Divide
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
