// The window of an installed program: shipped files below the prefix, the user data in the
// user's data folder, or in the office's shared folder that the administrator's System.ini
// names.

#include "PortableTree.h"
#include "TestFiles.h"

#include "main/Tfrmkor.h"
#include "settings/QZIniFile.h"
#include "system/LinuxPlatform.h"
#include "tree/TreeModel.h"

#include <QtTest>

namespace {

QStringList TopLevel(const Tfrmkor& window) {
    QStringList names;
    for (int i = 0; i < window.Model()->rowCount(); ++i)
        names << window.Model()->index(i, 0).data().toString();
    return names;
}

QString Login() {
    return TLinuxPlatform().LoginName();
}

} // namespace

class TestInstalledWindow : public QObject {
    Q_OBJECT
private slots:
    void firstStartMakesTheUserFolder_data();
    void firstStartMakesTheUserFolder();
    void officeShareFromSystemIni();
};

void TestInstalledWindow::firstStartMakesTheUserFolder_data() {
    QTest::addColumn<QStringList>("systemIni"); // empty: none
    QTest::newRow("no System.ini") << QStringList{};
    QTest::newRow("System.ini keeps the standard folder") << QStringList{"[Optionen]", "UseStandardpfad=1"};
}

// Every user of an installed program starts with a folder of their own, administers it and
// has an own list, whatever else the administrator's System.ini holds.
void TestInstalledWindow::firstStartMakesTheUserFolder() {
    QFETCH(QStringList, systemIni);
    TInstalledTree inst;
    if (!systemIni.isEmpty())
        inst.PutSystemIni(Crlf(systemIni));
    {
        Tfrmkor window(inst.Exe());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.Session().Aborted());
        QCOMPARE(window.Session().SystemPar.VarPathUser, inst.UserDir());
        QVERIFY(QFileInfo(inst.UserDir() + "Ini/Rechte.INI").isFile());
        QCOMPARE(TopLevel(window), QStringList{Login()});
        QVERIFY(window.close());
    }
    const TQZIniFile settings(inst.UserDir() + "Ini-User/" + Login() + ".INI", false);
    QVERIFY(settings.SectionExists("Fenster"));
    QVERIFY(settings.ReadBool("ListenShow", Login(), false));
    // Nothing is written below the installation or beside the program file.
    QVERIFY(!QFileInfo::exists(inst.ShareDir() + "User"));
    QVERIFY(!QFileInfo::exists(inst.Path() + "/usr/bin/User"));
}

void TestInstalledWindow::officeShareFromSystemIni() {
    TInstalledTree inst;
    const QString shared = inst.MakeDir("srv/kor") + "/";
    inst.WriteFile("srv/kor/Ini/Rechte.INI", Crlf({"[@Default]", "Projekte=Schreiben"}));
    inst.WriteFile("srv/kor/Listen/Std-Projekte.Liste", ListWith("Angebot"));
    inst.PutSystemIni(Crlf({"[Optionen]", "UseStandardpfad=0", "Suchpfad=" + shared}));
    Tfrmkor window(inst.Exe());
    QVERIFY(!window.Session().Aborted());
    QCOMPARE(window.Session().SystemPar.VarPathUser, shared);
    QVERIFY(TopLevel(window).contains("Projekte"));
    // The shared folder's rights hold: its first user is not made its administrator.
    QVERIFY(!ReadAll(shared + "Ini/Rechte.INI").contains("administrative"));
    QVERIFY(!QFileInfo::exists(inst.UserDir()));
    window.close();
}

QTEST_MAIN(TestInstalledWindow)
#include "tst_installedwindow.moc"
