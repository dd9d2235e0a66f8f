#pragma once

#include "services/DarkMode.h"

#include <QDBusConnection>
#include <QString>

// The desktop's colour-scheme preference, read from the desktop portal's appearance settings;
// without a portal answer from GNOME's own setting through gsettings; else light.
class TPortalDarkMode final : public IDarkMode {
public:
    static QString PortalService() { return QStringLiteral("org.freedesktop.portal.Desktop"); }

    // `bus` is the session bus to ask, `gsettingsProgram` the fallback program (a name looked up
    // on PATH, or a path), `timeoutMs` the longest wait for each of the two.
    explicit TPortalDarkMode(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                             const QString& gsettingsProgram = QStringLiteral("gsettings"),
                             int timeoutMs = 1000);

    bool IsWindowsDarkMode() const override;

    // The portal's "color-scheme" value (1 prefer dark, 2 prefer light, 0 no preference), or -1
    // when no portal gives one.
    int PortalColorScheme() const;
    // Whether gsettings reports GNOME's "color-scheme" as 'prefer-dark'.
    bool GnomePrefersDark() const;

private:
    QDBusConnection FBus;
    QString FGsettingsProgram;
    int FTimeoutMs;
};
