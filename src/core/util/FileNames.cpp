/*
 * Resolves a name to an existing file, matching the last path component case-insensitively when
 * the exact name is missing.
 */
#include "util/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace FileNames {

QString Existing(const QString& fileName) {
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || info.exists())
        return fileName;
    const QDir dir = info.absoluteDir();
    // The first match in listing order wins.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return fileName;
}

} // namespace FileNames
