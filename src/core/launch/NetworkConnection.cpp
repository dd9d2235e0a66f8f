#include "launch/NetworkConnection.h"

TNetworkConnection::TNetworkConnection(const QList<TDrive>& drives)
    : FState(!drives.isEmpty()), FNetWork(true), Drives(drives) {}

QString TNetworkConnection::SetNetworkPath(const QString& Path) const {
    if (!FState || Path.startsWith(QLatin1String("\\\\")))
        return Path;
    for (const TDrive& d : Drives) {
        // A mount point is a whole folder: /mnt/daten must not match /mnt/daten2.
        if (Path == d.PathLocal || Path.startsWith(d.PathLocal + u'/')) {
            QString rest = Path.mid(d.PathLocal.size());
            rest.replace(u'/', u'\\');
            return d.PathNetwork + rest;
        }
    }
    return Path;
}

QString TNetworkConnection::SetLocalPath(const QString& Path) const {
    if (!FState || !Path.startsWith(QLatin1String("\\\\")))
        return Path;
    const QString upper = Path.toUpper();
    for (const TDrive& d : Drives) {
        if (upper == d.PathNetwork || upper.startsWith(d.PathNetwork + u'\\')) {
            QString rest = Path.mid(d.PathNetwork.size());
            rest.replace(u'\\', u'/');
            return d.PathLocal + rest;
        }
    }
    return Path;
}
