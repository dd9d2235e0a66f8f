#pragma once

#include <QStringList>
#include <QTextStream>

// "korctl rights --dir USERDIR [-o OUT]": Rechte.INI of the user directory read with the settings
// dialog's reader and written back with its writer, in place or to OUT. `args` follow "rights".
int RunKorctlRights(const QStringList& args, QTextStream& out, QTextStream& err);
