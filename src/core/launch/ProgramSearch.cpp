/*
 * Resolves a program name to an executable file: taken as given when it has a folder part,
 * otherwise looked up folder by folder in a PATH-style list.
 */
#include "launch/ProgramSearch.h"

#include <QDir>
#include <QFileInfo>

namespace ProgramSearch {

namespace {

bool IsProgram(const QFileInfo& fi) {
    return fi.isFile() && fi.isExecutable();
}

} // namespace

QString FindOnPath(const QString& name, const QString& pathList) {
    if (name.isEmpty())
        return {};
    if (name.contains(u'/'))
        return IsProgram(QFileInfo(name)) ? name : QString();
    for (const QString& dir : pathList.split(u':', Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(dir))
            continue;
        // The first hit wins, so folder order decides. The found path is made absolute, while a
        // name with a slash is returned unchanged.
        const QFileInfo fi(QDir(dir).filePath(name));
        if (IsProgram(fi))
            return fi.absoluteFilePath();
    }
    return {};
}

QString FindOnPath(const QString& name) {
    return FindOnPath(name, qEnvironmentVariable("PATH"));
}

} // namespace ProgramSearch
