#include "launch/NetworkConnection.h"

TNetworkConnection::TNetworkConnection(const QList<TDrive>& drives)
    : FState(!drives.isEmpty()), FNetWork(true), Drives(drives) {}

QString TNetworkConnection::SetNetworkPath(const QString& Path) const {
    if (!FState || Path.startsWith(QLatin1String("\\\\")))
        return Path;
    // The most specific mount: one mounted inside another takes its own folder.
    const TDrive* best = nullptr;
    for (const TDrive& d : Drives)
        // A mount point is a whole folder: /mnt/daten must not match /mnt/daten2.
        if ((Path == d.PathLocal || Path.startsWith(d.PathLocal + u'/')) &&
            (!best || d.PathLocal.size() > best->PathLocal.size()))
            best = &d;
    if (!best)
        return Path;
    QString rest = Path.mid(best->PathLocal.size());
    rest.replace(u'/', u'\\');
    return best->PathNetwork + rest;
}

QString TNetworkConnection::SetLocalPath(const QString& Path) const {
    if (!FState || !Path.startsWith(QLatin1String("\\\\")))
        return Path;
    const QString upper = Path.toUpper();
    const TDrive* best = nullptr;
    for (const TDrive& d : Drives)
        if ((upper == d.PathNetwork || upper.startsWith(d.PathNetwork + u'\\')) &&
            (!best || d.PathNetwork.size() > best->PathNetwork.size()))
            best = &d;
    if (!best)
        return Path;
    QString rest = Path.mid(best->PathNetwork.size());
    rest.replace(u'\\', u'/');
    return best->PathLocal + rest;
}
