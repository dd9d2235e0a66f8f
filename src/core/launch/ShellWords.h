#pragma once

#include <QString>
#include <QStringList>

// Command-line text taken apart the way a POSIX shell splits words, without any expansion:
// blanks separate words, '…' is literal, "…" keeps blanks and honours \" \\ \$ \` and a
// backslash outside quotes takes the next character literally. Nothing is ever handed to a
// shell; this only turns configured text into separate process arguments.
namespace ShellWords {

// Splits `prefix` + `target` + `suffix`. The target is inserted verbatim into the word that
// is open where the prefix ends (or starts a word): its blanks, quotes, backslashes or "$"
// never split or change it. A quote the prefix leaves open continues into the suffix, so
// the prefix `-o "` with the suffix `"` still yields the target as one argument. A quote
// left open at the very end is closed there.
QStringList Split(const QString& prefix, const QString& target, const QString& suffix);

// Splits plain text (no target).
inline QStringList Split(const QString& text) {
    return Split(text, QString(), QString());
}

// One shell word that Split turns back into exactly `word`.
QString Quote(const QString& word);
// Words joined by blanks, each quoted as needed.
QString Join(const QStringList& words);

} // namespace ShellWords
