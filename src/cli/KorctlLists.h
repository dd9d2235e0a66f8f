#pragma once

#include <QStringList>
#include <QTextStream>

// "korctl lists --dir USERDIR [--user NAME]": the user as the program resolves it at start-up,
// the administrator right and the shared lists the user is offered. `args` follow "lists".
int RunKorctlLists(const QStringList& args, QTextStream& out, QTextStream& err);
