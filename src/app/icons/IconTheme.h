#pragma once

#include <QString>

// Icons where the desktop names no icon theme (a plain X session, a minimal window manager)
// or one that lacks an icon: the theme installed with the program stands in.
class TIconTheme {
public:
    // The theme the setup installs (Debian's breeze-icon-theme): file types, programs and
    // the editing actions of the notes.
    static QString InstalledTheme();
    // Makes `fallback` Qt's fallback theme, and the theme itself when the desktop names none.
    // The icon folders of the XDG data folders are searched, and the system's own where the
    // environment names others.
    static void Install(const QString& fallback = InstalledTheme());
};
