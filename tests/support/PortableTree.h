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
