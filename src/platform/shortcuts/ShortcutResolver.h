#pragma once

#include "services/LinkInfo.h"

#include <QString>
#include <QStringList>

// Reads what a shortcut starts: Windows shell links (.lnk), desktop entries (.desktop)
// and symbolic links.
class TShortcutResolver {
public:
    static bool IsShortcut(const QString& fileName);
    // Clears `info`, then fills it; fields stay empty for anything that cannot be read.
    static void Resolve(const QString& fileName, TLinkInfo& info);

    static void ResolveLnk(const QString& fileName, TLinkInfo& info);
    static void ResolveDesktopEntry(const QString& fileName, TLinkInfo& info);
    static void ResolveSymlink(const QString& fileName, TLinkInfo& info);

    // Splits a desktop entry's Exec value into arguments, field codes removed.
    static QStringList SplitExec(const QString& exec);
    // Joins arguments into one parameter string that shell word splitting gives back.
    static QString JoinShellWords(const QStringList& args);
};
