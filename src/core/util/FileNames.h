#pragma once

#include <QString>

namespace FileNames {

// The existing file of that name, ignoring the letter case of the file name (files brought
// along from Windows may be named "rechte.ini" or "Std-X.LISTE"); the name itself when there
// is none.
QString Existing(const QString& fileName);

} // namespace FileNames
