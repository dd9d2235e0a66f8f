#pragma once

#include <QString>
#include <QStringList>

// Where the program runs from. Portable: everything beside the program file, as on a stick.
// Installed: the shipped files below the installation prefix, the administrator's System.INI
// in the system configuration and the user data in the user's data folder.
struct TProgramLocation {
    QString ExeName;        // full path of the program file
    QString InstallDir;     // folder holding "System/", with trailing "/"
    QString DefaultUserDir; // the standard user directory, with trailing "/"
    // System.INI, which says where the user directory is; empty: below the standard user
    // directory, as in the portable layout.
    QString SystemIniFile;
    bool Installed = false;

    // The System.INI that the start-up reads and that a changed user directory is written to.
    QString SysIniFile() const;

    // The portable layout: everything below the program file's folder.
    static TProgramLocation Portable(const QString& exeName);
    // An installation below a prefix: "System/" in `shareDir` (`prefix/share/kor/`), the user
    // data in `dataHome` + "kor/", and System.INI from the first of `configDirs` that holds
    // one (the last of them when none does).
    static TProgramLocation Install(const QString& exeName, const QString& shareDir,
                                    const QStringList& configDirs, const QString& dataHome);
    // Portable when "System/" is beside the program file; installed when it is in
    // "../share/kor/" from there, with the folders the XDG variables name; else portable, so
    // that the installation check names what is missing.
    static TProgramLocation Detect(const QString& exeName);

    // Where an installation looks for System.INI: "kor/" in each folder of $XDG_CONFIG_DIRS
    // (default /etc/xdg), then /etc/kor/.
    static QStringList SystemConfigDirs();
    // $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute.
    static QString DataHome();
};
