#pragma once

#include "TestEnv.h"

#include <QString>
#include <QStringList>

// A complete portable installation in a temporary directory: a program file "kor" beside
// "System/" with every required file (as placeholders).
class TPortableTree : public TTestEnv {
public:
    TPortableTree();
    QString Exe() const { return Path() + QStringLiteral("/kor/kor"); }
    QString Dir() const { return Path() + QStringLiteral("/kor/"); }
    QString UserDir() const { return Dir() + QStringLiteral("User/"); }
    // Writes a file below the installation folder.
    QString Put(const QString& relative, const QByteArray& bytes = QByteArray("x")) const;
    bool Remove(const QString& relative) const;
    // A rights file granting every user the lists of `rights` ("Projekte=Schreiben", …), with
    // the login name as administrator.
    void GrantLists(const QStringList& rights) const;
};

// A complete installation below a prefix in a temporary directory, as `cmake --install` lays
// it out: "usr/bin/kor" and "usr/share/kor/System/" with every required file (placeholders).
// The user data go to $XDG_DATA_HOME/kor/, System.INI to $XDG_CONFIG_DIRS/kor/.
class TInstalledTree : public TTestEnv {
public:
    TInstalledTree();
    QString Exe() const { return Path() + QStringLiteral("/usr/bin/kor"); }
    QString ShareDir() const { return Path() + QStringLiteral("/usr/share/kor/"); }
    QString UserDir() const { return Path() + QStringLiteral("/home/.local/share/kor/"); }
    QString ConfigDir() const { return Path() + QStringLiteral("/etc/xdg/kor/"); }
    // Writes the administrator's System.INI into the first configuration folder.
    QString PutSystemIni(const QByteArray& bytes) const;
};
