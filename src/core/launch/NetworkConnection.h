#pragma once

#include <QList>
#include <QString>

// One network share mounted on this machine.
struct TDrive {
    QString PathNetwork; // the share in stored form, upper-cased: \\SERVER\DATEN
    QString PathLocal;   // where it is mounted, without trailing "/": /mnt/daten
    friend bool operator==(const TDrive&, const TDrive&) = default;
};

// A snapshot of the mounted network shares with the two conversions between a stored
// network path and the local path of its mount.
class TNetworkConnection {
public:
    TNetworkConnection() = default;
    explicit TNetworkConnection(const QList<TDrive>& drives);

    bool FState = false;   // at least one share is known; the conversions do nothing otherwise
    bool FNetWork = false; // the mounts could be enumerated
    QList<TDrive> Drives;

    // Local path to network path: /mnt/daten/Projekte -> \\SERVER\DATEN\Projekte.
    QString SetNetworkPath(const QString& Path) const;
    // Network path to local path: \\SERVER\DATEN\Projekte -> /mnt/daten/Projekte.
    QString SetLocalPath(const QString& Path) const;
};
