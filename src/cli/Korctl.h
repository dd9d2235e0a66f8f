#pragma once

#include <QStringList>
#include <QTextStream>

// The headless tool: runs one command with its arguments (without the program name) and
// returns the exit code. Output goes to `out`, messages to `err`.
int RunKorctl(const QStringList& args, QTextStream& out, QTextStream& err);
