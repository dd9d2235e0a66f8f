/*
 * Declares the Linux implementation of IPlatformServices. Every member is a const query, and
 * SystemDirectory is fixed inline as /usr/bin/ with its trailing slash.
 */
#pragma once

#include "services/PlatformServices.h"

// The platform services on a Linux desktop.
class TLinuxPlatform final : public IPlatformServices {
public:
    QString MountPointOf(const QString& path) const override;
    bool IsMountPoint(const QString& path) const override;
    QString VolumeLabel(const QString& mountPoint) const override;
    bool IsProgramFile(const QString& fileName) const override;
    QString LoginName() const override;
    QString SystemDirectory() const override { return QStringLiteral("/usr/bin/"); }
    bool IsShortcut(const QString& fileName) const override;
    void ResolveShortcut(const QString& fileName, TLinkInfo& info) const override;
};
