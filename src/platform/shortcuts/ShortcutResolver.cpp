#include "shortcuts/ShortcutResolver.h"
#include "launch/ProgramSearch.h"

#include "shortcuts/DesktopEntry.h"
#include "shortcuts/ExecLine.h"
#include "shortcuts/LnkReader.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// As many links as the kernel follows before it reports a loop.
constexpr int MaxSymlinkHops = 40;

bool HasShortcutSuffix(const QFileInfo& fi) {
    const QString suffix = fi.suffix().toLower();
    return suffix == QLatin1String("lnk") || suffix == QLatin1String("desktop");
}

bool Exists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

// The link's relative path, taken from the link file's own folder.
QString FromLinkFolder(const QString& linkFile, QString relative) {
    if (relative.isEmpty())
        return {};
    relative.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(relative))
        return QDir::cleanPath(relative);
    return QDir::cleanPath(QFileInfo(linkFile).absolutePath() + u'/' + relative);
}

// Follows a chain of symbolic links; the last path reached (which may not exist), or empty
// for a loop.
QString FollowSymlinks(const QString& fileName) {
    QString path = QFileInfo(fileName).absoluteFilePath();
    for (int hop = 0; hop < MaxSymlinkHops; ++hop) {
        const QFileInfo fi(path);
        if (!fi.isSymLink())
            return QDir::cleanPath(path);
        path = fi.symLinkTarget();
        if (path.isEmpty())
            return {};
    }
    return {};
}

} // namespace

bool TShortcutResolver::IsShortcut(const QString& fileName) {
    const QFileInfo fi(fileName);
    if (fi.isSymLink())
        return true;
    return !fi.isDir() && HasShortcutSuffix(fi);
}

void TShortcutResolver::Resolve(const QString& fileName, TLinkInfo& info) {
    info.Clear();
    QFileInfo fi(fileName);
    if (fi.isSymLink()) {
        ResolveSymlink(fileName, info);
        const QFileInfo target(info.FullPathAndNameOfFileToExecute);
        if (!target.isFile() || !HasShortcutSuffix(target))
            return;
        fi = target;
    }
    const QString suffix = fi.suffix().toLower();
    if (suffix == QLatin1String("lnk"))
        ResolveLnk(fi.filePath(), info);
    else if (suffix == QLatin1String("desktop"))
        ResolveDesktopEntry(fi.filePath(), info);
    else
        return;
    // Targets of 64-bit programs may be recorded under the x86 folder.
    const QString x86 = QStringLiteral("C:\\Program Files (x86)\\");
    const QString& target = info.FullPathAndNameOfFileToExecute;
    if (!QFileInfo(target).isFile() && target.startsWith(x86, Qt::CaseInsensitive)) {
        const QString other = QStringLiteral("C:\\Program Files\\") + target.mid(x86.size());
        if (QFileInfo(other).isFile())
            info.FullPathAndNameOfFileToExecute = other;
    }
}

void TShortcutResolver::ResolveLnk(const QString& fileName, TLinkInfo& info) {
    info.Clear();
    TLnkData lnk;
    if (!TLnkReader::Read(fileName, lnk))
        return;
    // Network paths first, as the shell does when asked for UNC priority.
    QString target = lnk.NetworkPath;
    if (target.isEmpty())
        target = lnk.LocalPath;
    if (target.isEmpty())
        target = lnk.EnvironmentPath;
    // Absolute targets recorded on another system rarely exist here; a relative path that
    // does (a link copied together with its target) is the better answer then.
    const QString relative = FromLinkFolder(fileName, lnk.RelativePath);
    if (target.isEmpty() || (!Exists(target) && Exists(relative)))
        target = relative;

    info.FullPathAndNameOfFileToExecute = target;
    info.ParamStringsOfFileToExecute = lnk.Arguments;
    info.FullPathAndNameOfWorkingDirectroy = lnk.WorkingDirectory;
    info.FullPathAndNameOfFileContiningIcon = lnk.IconLocation;
    info.IconIndex = lnk.IconIndex;
    info.ShowCommand = lnk.ShowCommand;
}

void TShortcutResolver::ResolveDesktopEntry(const QString& fileName, TLinkInfo& info) {
    info.Clear();
    TDesktopEntry entry;
    if (!entry.Load(fileName))
        return;
    const QString type = entry.Value(QStringLiteral("Type"));
    if (type == QLatin1String("Link")) {
        const QString url = entry.Value(QStringLiteral("URL"));
        const QUrl u(url);
        info.FullPathAndNameOfFileToExecute = u.isLocalFile() ? u.toLocalFile() : url;
    } else if (type == QLatin1String("Application")) {
        const TExecContext context{entry.Value(QStringLiteral("Icon")),
                                   entry.LocalizedValue(QStringLiteral("Name")),
                                   QFileInfo(fileName).absoluteFilePath()};
        QStringList args = TExecLine::Split(entry.Value(QStringLiteral("Exec")), context);
        if (args.isEmpty() || args.first().isEmpty())
            return;
        QString program = args.takeFirst();
        // A name without "/" is looked up in PATH only, never in the current folder.
        if (!program.contains(u'/')) {
            const QString found = ProgramSearch::FindOnPath(program);
            if (!found.isEmpty())
                program = found;
        }
        info.FullPathAndNameOfFileToExecute = program;
        info.ParamStringsOfFileToExecute = TExecLine::JoinShellWords(args);
        info.FullPathAndNameOfWorkingDirectroy = entry.Value(QStringLiteral("Path"));
    } else {
        return;
    }
    if (!info.FullPathAndNameOfFileToExecute.isEmpty())
        info.FullPathAndNameOfFileContiningIcon = entry.Value(QStringLiteral("Icon"));
}

void TShortcutResolver::ResolveSymlink(const QString& fileName, TLinkInfo& info) {
    info.Clear();
    if (QFileInfo(fileName).isSymLink())
        info.FullPathAndNameOfFileToExecute = FollowSymlinks(fileName);
}

QStringList TShortcutResolver::SplitExec(const QString& exec) {
    return TExecLine::Split(exec);
}

QString TShortcutResolver::JoinShellWords(const QStringList& args) {
    return TExecLine::JoinShellWords(args);
}
