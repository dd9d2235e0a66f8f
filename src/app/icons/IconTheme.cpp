#include "icons/IconTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QStringList>

namespace {

void AddFolder(QStringList& paths, const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    if (!paths.contains(clean) && QFileInfo(clean).isDir())
        paths.append(clean);
}

} // namespace

QString TIconTheme::InstalledTheme() {
    return QStringLiteral("breeze");
}

void TIconTheme::Install(const QString& fallback) {
    QStringList paths = QIcon::themeSearchPaths();
    AddFolder(paths, QDir::homePath() + QStringLiteral("/.icons"));
    for (const QString& folder : QStandardPaths::locateAll(
             QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        AddFolder(paths, folder);
    // Where Debian installs icon themes, also when XDG_DATA_DIRS names only other folders.
    for (const char* folder : {"/usr/local/share/icons", "/usr/share/icons"})
        AddFolder(paths, QString::fromLatin1(folder));
    QIcon::setFallbackThemeName(fallback);
    // Also drops the themes read so far, which would keep their former fallback.
    QIcon::setThemeSearchPaths(paths);
    // Without a theme of its own Qt asks no theme at all, not even the fallback.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(fallback);
}
