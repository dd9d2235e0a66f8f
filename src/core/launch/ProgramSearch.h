#pragma once

#include <QString>

// The one search for a program by its bare name, used wherever a name stands for a program.
namespace ProgramSearch {

// The first executable file called `name` in the folders of `pathList` (":"-separated, as
// PATH). Only absolute folders count: "", "." and other relative entries would make the
// answer depend on the current folder. A name with a folder part is itself the answer when it
// is an executable file. Empty when nothing is found.
QString FindOnPath(const QString& name, const QString& pathList);
// The same on this process's PATH.
QString FindOnPath(const QString& name);

} // namespace ProgramSearch
