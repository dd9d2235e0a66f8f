#pragma once

#include <QString>

// Expands "%VAR%" references from the environment, trims the result, then replaces every
// occurrence of `placeholder` (when not empty) by `drive`. An unknown variable stays as
// written; a result that would not fit 1023 characters leaves the path unexpanded. The
// trimming applies only when the untrimmed path names nothing that exists, so a file named
// "trail.txt " is used as it stands.
QString ExpandPath(const QString& path, const QString& drive, const QString& placeholder);
bool FileExistsExpanded(const QString& path, const QString& drive, const QString& placeholder);
bool DirectoryExistsExpanded(const QString& path, const QString& drive, const QString& placeholder);

// Trims characters up to and including the blank at both ends.
QString TrimControl(const QString& s);
