#pragma once

#include <QStringList>
#include <QTextStream>

// "korctl merge BASE MINE THEIRS [-o OUT]": merges three versions of a list file as the
// program does before a save (BASE is the version both started from) and writes the result
// with the program's writer, sorted, to OUT or to the standard output; one German line per
// conflict goes to `err`. Exit 0 without conflicts, 1 with conflicts resolved, 2 when a
// version is missing or cannot be read to its end (nothing is written then). `args` follow
// "merge".
int RunKorctlMerge(const QStringList& args, QTextStream& out, QTextStream& err);
