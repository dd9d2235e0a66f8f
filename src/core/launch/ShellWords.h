#pragma once

#include <QString>
#include <QStringList>

// Command-line text taken apart the way a POSIX shell splits words, without any expansion:
// blanks separate words, '…' is literal, "…" keeps blanks and honours \" \\ \$ \` and a
// backslash outside quotes takes the next character literally. Nothing is ever handed to a
// shell; this only turns configured text into separate process arguments.
namespace ShellWords {

// Splits `prefix` + `target` + `suffix`. The target is always one argument of its own, taken
// verbatim: its blanks, quotes, backslashes or "$" never split or change it, and it is never
// spliced into another word, which a program could hand to a shell (`sh -c "editor <file>"`).
// Text glued to it in the prefix or suffix becomes a word of its own; an option glued with
// "=" ("--file=") loses the "=" and takes the target as its next argument. A quote the prefix
// leaves open continues into the suffix, so the prefix `-o "` with the suffix `"` yields `-o`
// and the target. A quote left open at the very end is closed there.
QStringList Split(const QString& prefix, const QString& target, const QString& suffix);

// Splits plain text (no target).
inline QStringList Split(const QString& text) {
    return Split(text, QString(), QString());
}

// One shell word that Split turns back into exactly `word`.
QString Quote(const QString& word);
// The same, always in single quotes, as desktop launchers quote a file for a field code.
QString QuoteAlways(const QString& word);
// Words joined by blanks, each quoted as needed.
QString Join(const QStringList& words);

} // namespace ShellWords
