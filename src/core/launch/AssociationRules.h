#pragma once

#include <QString>

// The string rules of the association lookup. They work on the command line of the associated
// application (a desktop entry's Exec value); its field codes (%f %F %u %U %i %c %k and the
// deprecated ones) stand where a Windows command has "%1".

// The extension without anything up to and including its last ".": "report.docx" -> "docx".
QString NormalizeExtension(const QString& ext);

// Drops every field code, quoted ("\"%f\"") or bare; "%%" becomes a single "%".
QString RemoveFieldCodes(const QString& command);

// The program part of a command line: a quoted program without its quotes, else the text
// before the first blank (or through ".exe" when that comes first), field codes removed.
// The result is trimmed; it is not searched on the PATH.
QString ExtractProgram(const QString& command);

// The start parameters: what follows the program, field codes removed, not trimmed.
QString ExtractCommandParams(const QString& command);

// Short (8.3) path components do not exist here: the path as it is.
QString ExpandShortPath(const QString& path);

// The program path of a command line: ExtractProgram, and a bare name searched on `pathList`.
QString ProgramOfCommand(const QString& command, const QString& pathList);
