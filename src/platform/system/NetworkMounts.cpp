/*
 * Turns the mount table into pairs of a share's upper-case backslash name and its local mount
 * folder. FromMountInfo keeps only lines whose type is a network file system, appends a bind
 * mount's root to the source and converts the result with StoredForm. FromGvfs adds the smb-share
 * folders the desktop mounted. Snapshot reads this process's mountinfo and then the real user's
 * GVfs folder, and yields an empty connection when mountinfo cannot be opened.
 */
#include "system/NetworkMounts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

namespace {

// mountinfo escapes blanks, tabs, newlines and backslashes as octal.
QString Unescape(const QString& field) {
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Example: a\040b becomes "a b", while a backslash not followed by three octal digits is
        // kept as it is.
        if (field.at(i) == u'\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += field.at(i);
    }
    return out;
}

// "//server/share/dir", "server:/export/dir" or "user@host:dir" as \\SERVER\SHARE\DIR.
QString StoredForm(const QString& source) {
    QString s = source;
    if (s.startsWith(QLatin1String("//"))) {
        s = s.mid(2);
    } else {
        const qsizetype colon = s.indexOf(u':');
        // A source with no colon, or with one at the start, has no host and is dropped.
        if (colon <= 0)
            return {};
        QString host = s.left(colon);
        if (const qsizetype at = host.lastIndexOf(u'@'); at >= 0)
            host = host.mid(at + 1);
        QString path = s.mid(colon + 1);
        while (path.startsWith(u'/'))
            path.remove(0, 1);
        // Example: user@srv:/export/dir gives host srv and path export/dir, so it ends as
        // \\SRV\EXPORT\DIR, while srv: ends as \\SRV.
        s = path.isEmpty() ? host : host + u'/' + path;
    }
    while (s.endsWith(u'/'))
        s.chop(1);
    if (s.isEmpty())
        return {};
    s.replace(u'/', u'\\');
    return QStringLiteral("\\\\") + s.toUpper();
}

bool IsNetworkType(const QString& type) {
    static const QStringList types{QStringLiteral("cifs"),
                                   QStringLiteral("smb3"),
                                   QStringLiteral("smbfs"),
                                   QStringLiteral("nfs"),
                                   QStringLiteral("nfs4"),
                                   QStringLiteral("fuse.sshfs"),
                                   QStringLiteral("fuse.rclone"),
                                   QStringLiteral("9p"),
                                   QStringLiteral("afs"),
                                   QStringLiteral("ncpfs"),
                                   QStringLiteral("fuse.curlftpfs"),
                                   QStringLiteral("davfs"),
                                   QStringLiteral("fuse.davfs2")};
    return types.contains(type);
}

} // namespace

namespace NetworkMounts {

QList<TDrive> FromMountInfo(const QString& mountInfo) {
    QList<TDrive> drives;
    for (const QString& line : mountInfo.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
        const qsizetype sep = f.indexOf(QStringLiteral("-"));
        // Fields 0 to 5 (id, parent, device, root, mount point, options) must come before the "-"
        // separator, which needs a type and a source after it. Blanks inside fields are escaped,
        // so splitting on spaces is exact.
        if (sep < 6 || sep + 2 >= f.size())
            continue;
        const QString type = f.at(sep + 1);
        if (!IsNetworkType(type))
            continue;
        // A bind mount of a folder of the share names that folder as its root.
        QString source = Unescape(f.at(sep + 2));
        // Example: root /sub with source //srv/share becomes //srv/share/sub, and so
        // \\SRV\SHARE\SUB, paired with field 4's folder.
        const QString root = Unescape(f.at(3));
        if (root != QLatin1String("/")) {
            while (source.endsWith(u'/'))
                source.chop(1);
            source += root;
        }
        const QString network = StoredForm(source);
        QString local = Unescape(f.at(4));
        // Trailing slashes are removed, except from a lone "/".
        while (local.size() > 1 && local.endsWith(u'/'))
            local.chop(1);
        if (!network.isEmpty() && !local.isEmpty())
            drives.append({network, local});
    }
    return drives;
}

QList<TDrive> FromGvfs(const QString& gvfsDir) {
    QList<TDrive> drives;
    static const QRegularExpression smb(QStringLiteral("^smb-share:(.*)$"));
    // Entries come sorted by name, and a missing folder gives none.
    const QStringList entries = QDir(gvfsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : entries) {
        const QRegularExpressionMatch m = smb.match(name);
        if (!m.hasMatch())
            continue;
        QString server, share;
        for (const QString& kv : m.captured(1).split(u',')) {
            if (kv.startsWith(QLatin1String("server=")))
                server = kv.mid(7);
            else if (kv.startsWith(QLatin1String("share=")))
                share = kv.mid(6);
        }
        // Example: smb-share:server=srv,share=docs,user=me gives \\SRV\DOCS, because keys other
        // than server and share are ignored.
        if (!server.isEmpty() && !share.isEmpty())
            drives.append(
                {QStringLiteral("\\\\") + (server + u'\\' + share).toUpper(), QDir(gvfsDir).filePath(name)});
    }
    return drives;
}

TNetworkConnection Snapshot() {
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<TDrive> drives = FromMountInfo(QString::fromUtf8(f.readAll()));
    // The GVfs folder is that of the real user id, and its shares follow those from the mount
    // table.
    drives += FromGvfs(QStringLiteral("/run/user/%1/gvfs").arg(getuid()));
    return TNetworkConnection(drives);
}

} // namespace NetworkMounts
