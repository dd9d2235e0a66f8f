#pragma once

#include "launch/NetworkConnection.h"

#include <QString>

// The network shares mounted for this process, read from the mount table.
namespace NetworkMounts {

// Parses /proc/self/mountinfo text: network file systems (cifs, smb3, nfs, nfs4, sshfs and
// other network FUSE types) in the order of the table.
QList<TDrive> FromMountInfo(const QString& mountInfo);
// Shares the desktop mounted through GVfs, one folder each below `gvfsDir`.
QList<TDrive> FromGvfs(const QString& gvfsDir);
// The snapshot of this machine: the mount table, then the GVfs mounts of the user.
TNetworkConnection Snapshot();

} // namespace NetworkMounts
