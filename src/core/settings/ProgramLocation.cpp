/*
 * Works out where the shipped files, the user data and System.INI live, either beside the program
 * file or in an XDG-style installation. Detect picks the layout by probing for a "System" folder
 * and hands the result to Portable or Install. SystemConfigDirs and DataHome supply Install's
 * folders from the environment.
 */
#include "settings/ProgramLocation.h"

#include "util/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString WithSlash(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

const QString SystemIniName = QStringLiteral("System.ini");

} // namespace

QString TProgramLocation::SysIniFile() const {
    // With no System.INI path set, the file is taken as "Ini/System.INI" below the standard user
    // directory.
    return SystemIniFile.isEmpty() ? WithSlash(DefaultUserDir) + QStringLiteral("Ini/System.INI")
                                   : SystemIniFile;
}

TProgramLocation TProgramLocation::Portable(const QString& exeName) {
    const QString dir = WithSlash(QFileInfo(exeName).absolutePath());
    TProgramLocation location;
    location.ExeName = exeName;
    location.InstallDir = dir;
    // A program "/opt/kor/kor" gives InstallDir "/opt/kor/" and DefaultUserDir "/opt/kor/User/".
    location.DefaultUserDir = dir + QStringLiteral("User/");
    // Resolved once here, so a portable location always carries an explicit System.INI path.
    location.SystemIniFile = location.SysIniFile();
    return location;
}

TProgramLocation TProgramLocation::Install(const QString& exeName, const QString& shareDir,
                                           const QStringList& configDirs, const QString& dataHome) {
    TProgramLocation location;
    location.ExeName = exeName;
    location.InstallDir = WithSlash(shareDir);
    location.DefaultUserDir = WithSlash(dataHome) + QStringLiteral("kor/");
    location.Installed = true;
    for (const QString& dir : configDirs) {
        // Whatever the letter case an administrator gave the file.
        const QString file = FileNames::Existing(WithSlash(dir) + SystemIniName);
        // Assigned before the test, so when no folder holds the file, the candidate from the last
        // folder remains.
        location.SystemIniFile = file;
        if (QFileInfo(file).isFile())
            break;
    }
    // Only reached when the loop left the path empty, as with an empty configDirs list.
    if (location.SystemIniFile.isEmpty())
        location.SystemIniFile = QStringLiteral("/etc/kor/") + SystemIniName;
    return location;
}

TProgramLocation TProgramLocation::Detect(const QString& exeName) {
    const QFileInfo exe(exeName);
    const QString exeDir = exe.absolutePath();
    if (QFileInfo(exeDir + QStringLiteral("/System")).isDir())
        return Portable(exeName);
    // cleanPath resolves "..": a program in "/usr/bin" leads to "/usr/share/kor".
    const QString shareDir = QDir::cleanPath(exeDir + QStringLiteral("/../share/kor"));
    if (QFileInfo(shareDir + QStringLiteral("/System")).isDir())
        return Install(exeName, shareDir, SystemConfigDirs(), DataHome());
    return Portable(exeName);
}

QStringList TProgramLocation::SystemConfigDirs() {
    QStringList dirs;
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_DIRS");
    for (const QString& dir : xdg.split(u':', Qt::SkipEmptyParts))
        // Relative entries are invalid and ignored.
        if (QDir::isAbsolutePath(dir))
            dirs.append(WithSlash(dir) + QStringLiteral("kor/"));
    if (dirs.isEmpty())
        dirs.append(QStringLiteral("/etc/xdg/kor/"));
    // Always last: XDG_CONFIG_DIRS "/a:rel:/b/" gives "/a/kor/", "/b/kor/", "/etc/kor/".
    dirs.append(QStringLiteral("/etc/kor/"));
    return dirs;
}

QString TProgramLocation::DataHome() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset variable reads as empty, which is not absolute, so it also falls back to the home
    // folder.
    if (QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}
