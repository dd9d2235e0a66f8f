/*
 * Answers the platform queries on Linux from Qt's file and storage information, a file's first
 * bytes and the passwd database. Shortcut questions pass unchanged to TShortcutResolver.
 */
#include "system/LinuxPlatform.h"

#include "shortcuts/ShortcutResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <pwd.h>
#include <unistd.h>

QString TLinuxPlatform::MountPointOf(const QString& path) const {
    QString root = QStorageInfo(path).rootPath();
    // Trailing slashes are removed, so the root file system's "/" comes back as an empty string.
    while (root.endsWith(u'/'))
        root.chop(1);
    return root;
}

bool TLinuxPlatform::IsMountPoint(const QString& path) const {
    const QFileInfo fi(path);
    if (!fi.isDir())
        return false;
    // True only when the folder is itself the root of its file system, because a folder inside a
    // mount has a different root.
    return QDir::cleanPath(QStorageInfo(path).rootPath()) == QDir::cleanPath(fi.absoluteFilePath());
}

QString TLinuxPlatform::VolumeLabel(const QString& mountPoint) const {
    const QStorageInfo info(mountPoint.isEmpty() ? QStringLiteral("/") : mountPoint);
    return info.isValid() ? info.name() : QString();
}

bool TLinuxPlatform::IsProgramFile(const QString& fileName) const {
    const QFileInfo fi(fileName);
    // Any .exe name counts, even one that does not exist or lacks the executable bit.
    if (fi.suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0)
        return true;
    if (!fi.isFile() || !fi.isExecutable())
        return false;
    // Media from other systems mark every file executable; only real programs count.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Only the ELF magic or a "#!" interpreter line marks a program.
    const QByteArray head = f.read(4);
    return head == "\x7f"
                   "ELF" ||
           head.startsWith("#!");
}

QString TLinuxPlatform::LoginName() const {
    // Uses the effective user, with USER as the fallback when no passwd entry or name exists.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

bool TLinuxPlatform::IsShortcut(const QString& fileName) const {
    return TShortcutResolver::IsShortcut(fileName);
}

void TLinuxPlatform::ResolveShortcut(const QString& fileName, TLinkInfo& info) const {
    TShortcutResolver::Resolve(fileName, info);
}
