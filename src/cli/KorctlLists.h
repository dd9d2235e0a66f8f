#pragma once

#include <QStringList>
#include <QTextStream>

// "korctl lists --dir USERDIR [--user NAME]": the user as the program resolves it at start-up,
// the administrator right and the shared lists the user is offered. `args` follow "lists".
int RunKorctlLists(const QStringList& args, QTextStream& out, QTextStream& err);

// "korctl favorites --dir USERDIR [--user NAME]": the lists the program loads at start-up for the
// user, then the stored favourites as it reads them; prints the lines it would write back.
int RunKorctlFavorites(const QStringList& args, QTextStream& out, QTextStream& err);
