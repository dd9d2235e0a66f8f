#pragma once

#include <QString>
#include <QStringList>

// What a desktop entry's field codes %i, %c and %k stand for.
struct TExecContext {
    QString Icon;     // Icon key
    QString Name;     // localized Name key
    QString Location; // the desktop entry file
};

// The Exec line of a desktop entry, read the way desktop launchers (GLib) read it: field codes
// are replaced first (no files are passed, so %f %F %u %U vanish), then the line is split by
// shell word rules.
class TExecLine {
public:
    static QStringList Split(const QString& exec, const TExecContext& context = {});
    // One string that POSIX shell word splitting turns back into exactly `args`.
    static QString JoinShellWords(const QStringList& args);
    static QString QuoteShellWord(const QString& word);
};
