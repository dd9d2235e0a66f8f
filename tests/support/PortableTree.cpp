#include "PortableTree.h"

#include "settings/KorSystemPar.h"
#include "system/LinuxPlatform.h"

#include <QFile>

TPortableTree::TPortableTree() {
    Put(QStringLiteral("kor"), "#!/bin/sh\n");
    Put(QStringLiteral("System/Hilfe/kor.html"), "<html></html>");
    Put(QStringLiteral("System/Bilder/korlogo.bmp"));
    Put(QStringLiteral("System/Texte/Update.rtf"), "{\\rtf1 x}");
    for (const QString& icon : TkorSystemPar::RequiredIconFiles())
        Put(QStringLiteral("System/Dateien/") + icon);
}

QString TPortableTree::Put(const QString& relative, const QByteArray& bytes) const {
    return WriteFile(QStringLiteral("kor/") + relative, bytes);
}

bool TPortableTree::Remove(const QString& relative) const {
    return QFile::remove(Dir() + relative);
}

void TPortableTree::GrantLists(const QStringList& rights) const {
    const QString text = QStringLiteral("[@Default]\r\n") + rights.join(QStringLiteral("\r\n")) +
                         QStringLiteral("\r\n[\\administrative Rechte]\r\n\\") +
                         TLinuxPlatform().LoginName() + QStringLiteral("=1\r\n");
    Put(QStringLiteral("User/Ini/Rechte.INI"), text.toUtf8());
}

TInstalledTree::TInstalledTree() {
    WriteFile(QStringLiteral("usr/bin/kor"), "#!/bin/sh\n");
    const QString system = QStringLiteral("usr/share/kor/System/");
    WriteFile(system + QStringLiteral("Hilfe/kor.html"), "<html></html>");
    WriteFile(system + QStringLiteral("Bilder/korlogo.bmp"), "x");
    WriteFile(system + QStringLiteral("Texte/Update.rtf"), "{\\rtf1 x}");
    for (const QString& icon : TkorSystemPar::RequiredIconFiles())
        WriteFile(system + QStringLiteral("Dateien/") + icon, "x");
}

QString TInstalledTree::PutSystemIni(const QByteArray& bytes) const {
    return WriteFile(QStringLiteral("etc/xdg/kor/System.ini"), bytes);
}
