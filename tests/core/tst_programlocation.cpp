// Where the program finds its shipped files, System.INI and the user data: portable beside the
// program file, or installed below a prefix with the administrator's System.INI and the user's
// data folder.

#include "FakePlatform.h"
#include "FakeUi.h"
#include "PortableTree.h"
#include "TestFiles.h"

#include "settings/KorSystemPar.h"
#include "settings/QZIniFile.h"
#include "settings/Settings.h"
#include "settings/SettingsStartup.h"
#include "settings/SystemIni.h"
#include "settings/UserPar.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

class TestProgramLocation : public QObject {
    Q_OBJECT
private slots:
    void detect_data();
    void detect();
    void systemIniLookup_data();
    void systemIniLookup();
    void dataHome_data();
    void dataHome();
    void installedStartUp_data();
    void installedStartUp();
    void writeUserDirectory();
    void writeUserDirectoryRefused_data();
    void writeUserDirectoryRefused();
};

void TestProgramLocation::detect_data() {
    QTest::addColumn<QString>("layout"); // "portable", "installed" or "neither"
    QTest::newRow("System beside the program file") << "portable";
    QTest::newRow("System below share/kor of the prefix") << "installed";
    QTest::newRow("no System anywhere") << "neither";
}

void TestProgramLocation::detect() {
    QFETCH(QString, layout);
    TPortableTree portable;
    TInstalledTree installed;
    QString exe = layout == "portable" ? portable.Exe() : installed.Exe();
    if (layout == "neither") {
        QVERIFY(QDir(installed.ShareDir()).removeRecursively());
        exe = installed.Exe();
    }
    const TProgramLocation l = TProgramLocation::Detect(exe);
    QCOMPARE(l.ExeName, exe);
    QCOMPARE(l.Installed, layout == "installed");
    if (layout == "installed") {
        QCOMPARE(l.InstallDir, installed.ShareDir());
        QCOMPARE(l.DefaultUserDir, installed.UserDir());
    } else {
        // Everything beside the program file, as today; a missing System/ is named by the
        // installation check.
        const QString dir = QFileInfo(exe).absolutePath() + "/";
        QCOMPARE(l.InstallDir, dir);
        QCOMPARE(l.DefaultUserDir, dir + "User/");
        QCOMPARE(l.SysIniFile(), dir + "User/Ini/System.INI");
    }
}

void TestProgramLocation::systemIniLookup_data() {
    QTest::addColumn<QString>("configDirs"); // ":"-separated, relative to the test folder
    QTest::addColumn<QStringList>("files");  // System.ini files to create
    QTest::addColumn<QString>("expected");   // relative, or an absolute path
    QTest::newRow("none: the system-wide place") << "a:b" << QStringList{} << "/etc/kor/System.ini";
    QTest::newRow("second folder") << "a:b" << QStringList{"b/kor/System.ini"} << "b/kor/System.ini";
    QTest::newRow("first folder wins")
        << "a:b" << QStringList{"a/kor/System.ini", "b/kor/System.ini"} << "a/kor/System.ini";
    QTest::newRow("letter case of the file") << "a" << QStringList{"a/kor/SYSTEM.INI"} << "a/kor/SYSTEM.INI";
    QTest::newRow("unset: /etc/xdg") << "" << QStringList{} << "/etc/kor/System.ini";
}

void TestProgramLocation::systemIniLookup() {
    QFETCH(QString, configDirs);
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    TInstalledTree tree;
    QStringList dirs;
    for (const QString& d : configDirs.split(':', Qt::SkipEmptyParts))
        dirs << tree.Path() + "/" + d;
    // A relative entry is not a folder to look in.
    if (!dirs.isEmpty())
        dirs << "relative/dir";
    qputenv("XDG_CONFIG_DIRS", dirs.join(':').toUtf8());
    for (const QString& f : files)
        tree.WriteFile(f, Crlf({"[Optionen]", "UseStandardpfad=1"}));

    const QStringList lookedAt = TProgramLocation::SystemConfigDirs();
    QCOMPARE(lookedAt.last(), QString("/etc/kor/"));
    if (configDirs.isEmpty())
        QCOMPARE(lookedAt.first(), QString("/etc/xdg/kor/"));
    else
        QCOMPARE(lookedAt.size(), dirs.size()); // the relative one left out, /etc/kor/ added
    const TProgramLocation l = TProgramLocation::Detect(tree.Exe());
    QVERIFY(l.Installed);
    QCOMPARE(l.SysIniFile(), expected.startsWith('/') ? expected : tree.Path() + "/" + expected);
}

void TestProgramLocation::dataHome_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("set") << QByteArray("%T/daten");
    QTest::newRow("unset") << QByteArray();
    QTest::newRow("relative, so ignored") << QByteArray("daten");
}

void TestProgramLocation::dataHome() {
    QFETCH(QByteArray, value);
    TInstalledTree tree;
    if (value.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", QByteArray(value).replace("%T", tree.Path().toUtf8()));
    const QString expected = value.startsWith("%T") ? tree.Path() + "/daten/kor/" : tree.UserDir();
    QCOMPARE(TProgramLocation::Detect(tree.Exe()).DefaultUserDir, expected);
}

void TestProgramLocation::installedStartUp_data() {
    QTest::addColumn<QStringList>("systemIni"); // empty: none
    QTest::addColumn<QString>("expected");      // "standard", "shared" or "missing"
    QTest::newRow("no System.ini") << QStringList{} << "standard";
    QTest::newRow("standard folder") << QStringList{"[Optionen]", "UseStandardpfad=1", "Suchpfad=%SHARED%"}
                                     << "standard";
    QTest::newRow("office share") << QStringList{"[Optionen]", "UseStandardpfad=0", "Suchpfad=%SHARED%"}
                                  << "shared";
    QTest::newRow("office share not mounted")
        << QStringList{"[Optionen]", "UseStandardpfad=0", "Suchpfad=%MISSING%"} << "missing";
}

// The start-up of an installed program: the user folders are made in the user's data folder,
// or the administrator's System.ini points everybody at a shared folder.
void TestProgramLocation::installedStartUp() {
    QFETCH(QStringList, systemIni);
    QFETCH(QString, expected);
    TInstalledTree tree;
    const QString shared = tree.MakeDir("srv/kor") + "/";
    const QString missing = tree.Path() + "/netz/kor/";
    if (!systemIni.isEmpty())
        tree.PutSystemIni(
            Crlf(systemIni).replace("%SHARED%", shared.toUtf8()).replace("%MISSING%", missing.toUtf8()));
    TFakeUi ui;
    TFakePlatform platform;
    TkorSystemPar sp;
    TUserPar up;
    TKorSettings settings(sp, up);
    const TSettingsStartupResult r =
        RunSettingsStartup(TProgramLocation::Detect(tree.Exe()), ui, platform, settings, {});
    const QString dir = expected == "shared" ? shared : expected == "missing" ? missing : tree.UserDir();
    QCOMPARE(r.UserDirectory.Path, dir);
    QCOMPARE(sp.VarPathUser, dir);
    QCOMPARE(sp.VarUseStandardPfad, expected == "standard");
    QCOMPARE(sp.VarPathInstall, tree.ShareDir());
    QCOMPARE(sp.VarFileNameHelp, tree.ShareDir() + "System/Hilfe/kor.html");
    // Without any, a System.ini would be written to the system-wide place.
    QCOMPARE(sp.VarFileNameSysIni,
             systemIni.isEmpty() ? "/etc/kor/System.ini" : tree.ConfigDir() + "System.ini");
    QVERIFY2(!sp.VarAbort, ui.Count() ? qPrintable(ui.Last().Text) : "aborted");
    QCOMPARE(ui.Count(), expected == "missing" ? 1 : 0);
    for (const char* sub : {"Listen", "Listen-User", "Ini", "Ini-User", "Hilfe"})
        QVERIFY2(QFileInfo(dir + sub).isDir(), sub);
    // Nothing is put into the standard folder of a user who works on the share.
    QCOMPARE(QFileInfo::exists(tree.UserDir()), expected == "standard");
}

// The settings dialog's choice of the user directory goes into System.INI at once; the
// other keys of the file stay.
void TestProgramLocation::writeUserDirectory() {
    TInstalledTree tree;
    const QString file = tree.PutSystemIni(Crlf({"[Sonstiges]", "a=b", "[Optionen]", "UseStandardpfad=1"}));
    const QString shared = tree.MakeDir("srv/kor") + "/";
    QCOMPARE(SystemIni::WriteUserDirectory(file, shared, false), QString());
    TQZIniFile ini(file, false);
    QCOMPARE(ini.ReadString("Optionen", "Suchpfad", ""), shared);
    QCOMPARE(ini.ReadString("Optionen", "UseStandardpfad", ""), QString("0"));
    QCOMPARE(ini.ReadString("Sonstiges", "a", ""), QString("b"));

    // The next start of an installed program uses it.
    TFakeUi ui;
    TFakePlatform platform;
    TkorSystemPar sp;
    TUserPar up;
    TKorSettings settings(sp, up);
    RunSettingsStartup(TProgramLocation::Detect(tree.Exe()), ui, platform, settings, {});
    QCOMPARE(sp.VarPathUser, shared);

    // A folder that is not there yet is made for the file, as below a portable installation.
    const QString fresh = tree.Path() + "/etc/kor/System.ini";
    QCOMPARE(SystemIni::WriteUserDirectory(fresh, shared, true), QString());
    QCOMPARE(TQZIniFile(fresh, false).ReadString("Optionen", "UseStandardpfad", ""), QString("1"));
}

void TestProgramLocation::writeUserDirectoryRefused_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason"); // part of the text that says why
    QTest::newRow("folder cannot be made") << "folder"
                                           << "kann nicht angelegt werden";
    QTest::newRow("name is a folder") << "isdir"
                                      << "kann nicht";
    QTest::newRow("write breaks off") << "fsize"
                                      << "kann nicht geschrieben werden";
    if (::geteuid() != 0)
        QTest::newRow("no right to write") << "readonly"
                                           << "Keine Berechtigung";
}

// A user who may not write the system-wide file learns why and who can change it; the file
// stays as it was.
void TestProgramLocation::writeUserDirectoryRefused() {
    QFETCH(QString, how);
    QFETCH(QString, reason);
    TInstalledTree tree;
    const QByteArray before =
        Crlf({"[Optionen]", "UseStandardpfad=1", "Suchpfad=", "Kommentar=" + QString(200, 'x')});
    QString file = tree.PutSystemIni(before);
    if (how == "folder") {
        tree.WriteFile("etc/kor", "eine Datei, kein Ordner");
        file = tree.Path() + "/etc/kor/System.ini";
    } else if (how == "isdir") {
        file = tree.MakeDir("etc/kor/System.ini");
    } else if (how == "readonly") {
        QVERIFY(QFile::setPermissions(tree.ConfigDir(), QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    }

    QString text;
    if (how == "fsize") {
        struct rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        struct rlimit small = saved;
        small.rlim_cur = 100;
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        text = SystemIni::WriteUserDirectory(file, tree.Path() + "/srv/kor/", false);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    } else {
        text = SystemIni::WriteUserDirectory(file, tree.Path() + "/srv/kor/", false);
    }
    QFile::setPermissions(tree.ConfigDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(text.startsWith("Der Anwenderordner kann nicht geändert werden"));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.contains("\"" + file + "\" gilt für alle Anwender"), qPrintable(text));
    QVERIFY(text.contains("\"UseStandardpfad=0\"") && text.contains("\"Suchpfad=<Ordner>\""));
    if (how == "fsize" || how == "readonly")
        QCOMPARE(ReadAll(file), before);
}

QTEST_MAIN(TestProgramLocation)
#include "tst_programlocation.moc"
