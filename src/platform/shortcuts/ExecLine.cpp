/*
 * Turns a desktop entry's Exec line into an argument list. ExpandFieldCodes replaces the % codes
 * with shell-quoted values from TExecContext, and SplitShellWords then splits the result by shell
 * quoting rules. Because the values are quoted before the split, a name containing blanks or
 * quotes stays one word.
 */
#include "shortcuts/ExecLine.h"

#include "launch/ShellWords.h"

#include <algorithm>

namespace {

QString ExpandFieldCodes(const QString& exec, const TExecContext& context) {
    QString out;
    out.reserve(exec.size());
    const auto appendQuoted = [&](const QString& value) {
        // An empty value adds nothing, so the code vanishes instead of leaving an empty quoted
        // word.
        if (!value.isEmpty())
            out += TExecLine::QuoteShellWord(value);
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // A '%' at the very end is kept literally.
        if (c != u'%' || i + 1 == exec.size()) {
            out += c;
            continue;
        }
        switch (exec.at(++i).unicode()) {
        case u'%':
            out += u'%';
            break;
        case u'i':
            if (!context.Icon.isEmpty())
                out += QStringLiteral("--icon ") + TExecLine::QuoteShellWord(context.Icon);
            break;
        case u'c':
            appendQuoted(context.Name);
            break;
        case u'k':
            appendQuoted(context.Location);
            break;
        default:
            // Example: "app %U --x" becomes "app  --x" and then ["app", "--x"].
            break; // file and URL codes, deprecated and unknown codes: nothing is passed
        }
    }
    return out;
}

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Splits like a POSIX shell without expansions: blanks separate words, '…' is literal, "…"
// keeps blanks and honours \" \\ \$ \`, a backslash outside quotes escapes the next character.
// A quote left open makes the whole line unusable (launchers refuse it too): no words.
QStringList SplitShellWords(const QString& line) {
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (IsBlank(c)) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
            continue;
        }
        // Set before the quote handling, so that '' or "" alone still yields an empty word.
        inWord = true;
        if (c == u'\'') {
            // Between single quotes, everything up to the next ' is taken literally; there are no
            // escapes.
            const qsizetype end = line.indexOf(u'\'', i + 1);
            if (end < 0)
                return {};
            word += line.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u'"') {
            // Inside double quotes, a backslash escapes only these four characters and newline,
            // and a backslash-newline pair is dropped. In "a\tb" the backslash is kept, because t
            // is not among them.
            for (++i; i < line.size() && line.at(i) != u'"'; ++i) {
                const QChar q = line.at(i);
                if (q == u'\\' && i + 1 < line.size() &&
                    QStringLiteral("\"\\$`\n").contains(line.at(i + 1))) {
                    if (line.at(++i) != u'\n')
                        word += line.at(i);
                } else {
                    word += q;
                }
            }
            // The closing quote was never found.
            if (i == line.size())
                return {};
        } else if (c == u'\\' && i + 1 < line.size()) {
            // Outside quotes, a backslash-newline pair is dropped. A backslash at the very end
            // fails the bounds test and is kept by the else branch.
            if (line.at(++i) != u'\n')
                word += line.at(i);
        } else {
            word += c;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

} // namespace

QStringList TExecLine::Split(const QString& exec, const TExecContext& context) {
    return SplitShellWords(ExpandFieldCodes(exec, context));
}

QString TExecLine::QuoteShellWord(const QString& word) {
    return ShellWords::Quote(word);
}

QString TExecLine::JoinShellWords(const QStringList& args) {
    return ShellWords::Join(args);
}
