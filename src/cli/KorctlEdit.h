#pragma once

#include <QStringList>
#include <QTextStream>

// "korctl edit FILE add PARENT KIND [SOURCE]", "... rename KORPATH LABEL", "... delete KORPATH":
// one change of a list file as the program's editing makes it, written back sorted with the
// program's writer. `args` follow "edit".
int RunKorctlEdit(const QStringList& args, QTextStream& out, QTextStream& err);
