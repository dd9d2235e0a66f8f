#include "launch/AssociationRules.h"

#include "entries/ExpandPath.h"
#include "launch/ProgramSearch.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Index of the double quote that closes the quoted word opened at `open`, skipping characters
// escaped with a backslash; -1 when the word is not closed.
qsizetype ClosingQuote(const QString& s, qsizetype open) {
    for (qsizetype i = open + 1; i < s.size(); ++i) {
        if (s.at(i) == u'\\' && i + 1 < s.size())
            ++i;
        else if (s.at(i) == u'"')
            return i;
    }
    return -1;
}

// Inside double quotes a backslash escapes '"', '`', '$' and itself; other backslashes are literal.
QString UnescapeQuoted(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'\\' && i + 1 < s.size()) {
            const QChar n = s.at(i + 1);
            if (n == u'"' || n == u'`' || n == u'$' || n == u'\\') {
                out += n;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// 1-based positions as the cut rule counts them; 0 when absent.
qsizetype PosExe(const QString& s) {
    return s.indexOf(QLatin1String(".exe"), 0, Qt::CaseInsensitive) + 1;
}
qsizetype PosBlank(const QString& s) {
    return s.indexOf(u' ') + 1;
}

} // namespace

QString NormalizeExtension(const QString& ext) {
    return ext.mid(ext.lastIndexOf(u'.') + 1);
}

QString RemoveFieldCodes(const QString& command) {
    QString out;
    out.reserve(command.size());
    const qsizetype n = command.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = command.at(i);
        if (c == u'"' && i + 3 < n && command.at(i + 1) == u'%' && command.at(i + 2) != u'%' &&
            command.at(i + 3) == u'"') {
            i += 3;
            continue;
        }
        if (c == u'%' && i + 1 < n) {
            if (command.at(i + 1) == u'%')
                out += u'%';
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

QString ExtractProgram(const QString& command) {
    QString s = TrimControl(command);
    if (s.startsWith(u'"')) {
        const qsizetype close = ClosingQuote(s, 0);
        return UnescapeQuoted(RemoveFieldCodes(close < 0 ? s.mid(1) : s.mid(1, close - 1)));
    }
    s = TrimControl(RemoveFieldCodes(s));
    if (!s.contains(u' '))
        return s;
    const qsizetype e = PosExe(s);
    const qsizetype b = PosBlank(s);
    // Through ".exe" the cut keeps the separating blank as well; it is no part of the program.
    return b > e ? s.left(b - 1) : TrimControl(s.left(e + 4));
}

QString ExtractCommandParams(const QString& command) {
    if (command.startsWith(u'"')) {
        const qsizetype close = ClosingQuote(command, 0);
        // An unclosed quote leaves everything to the program.
        return close < 0 ? QString() : RemoveFieldCodes(command.mid(close + 1));
    }
    const QString s = RemoveFieldCodes(command);
    const qsizetype b = PosBlank(s);
    if (b == 0)
        return {};
    const qsizetype e = PosExe(s);
    return b > e ? s.mid(b) : s.mid(e + 4);
}

QString ExpandShortPath(const QString& path) {
    return path;
}

QString ProgramOfCommand(const QString& command, const QString& pathList) {
    QString program = ExtractProgram(command);
    if (program.contains(u'~'))
        program = ExpandShortPath(program);
    if (!program.isEmpty() && !program.contains(u'/'))
        program = ProgramSearch::FindOnPath(program, pathList);
    return program;
}
