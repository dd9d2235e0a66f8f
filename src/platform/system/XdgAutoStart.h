#pragma once

#include "services/AutoStart.h"

// Autostart through the desktop file $XDG_CONFIG_HOME/autostart/<name>.desktop.
class TXdgAutoStart final : public IAutoStart {
public:
    explicit TXdgAutoStart(const QString& programFile, const QString& pgmName = QStringLiteral("kor"),
                           const QString& displayName = QStringLiteral("kor 3"));

    // The desktop file, after the current environment.
    QString DesktopFileName() const;

    // A desktop file whose Exec line is not empty and which is not hidden or switched off.
    bool IsEnabled() const override;
    bool Enable(QString* error) override;
    bool Disable(QString* error) override;

    // The program file as one argument of an Exec line, quoted and escaped where needed.
    static QString ExecArgument(const QString& programFile);

private:
    QString FProgramFile;
    QString FPgmName;
    QString FDisplayName;
};
