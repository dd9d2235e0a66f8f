#pragma once

#include "services/LinkInfo.h"

#include <QString>
#include <QStringList>

// Reads what a shortcut starts: Windows shell links (.lnk), desktop entries (.desktop)
// and symbolic links.
class TShortcutResolver {
public:
    // A symbolic link, or a file (existing or not, but no folder) named *.lnk or *.desktop.
    static bool IsShortcut(const QString& fileName);
    // Clears `info`, then fills it; all fields stay empty (numbers 0) for anything that cannot
    // be read. A symbolic link to a .lnk or .desktop file yields what that file starts.
    static void Resolve(const QString& fileName, TLinkInfo& info);

    // Each of these clears `info` first, like Resolve.
    static void ResolveLnk(const QString& fileName, TLinkInfo& info);
    static void ResolveDesktopEntry(const QString& fileName, TLinkInfo& info);
    static void ResolveSymlink(const QString& fileName, TLinkInfo& info);

    // Splits a desktop entry's Exec value into arguments, field codes removed; no arguments
    // when a quote is left open.
    static QStringList SplitExec(const QString& exec);
    // Joins arguments into one parameter string that POSIX shell word splitting gives back.
    static QString JoinShellWords(const QStringList& args);
};
