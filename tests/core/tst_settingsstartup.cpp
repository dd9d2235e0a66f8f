#include "FakePlatform.h"
#include "FakeUi.h"
#include "PortableTree.h"
#include "TestFiles.h"

#include "settings/KorSystemPar.h"
#include "settings/QZIniFile.h"
#include "settings/Settings.h"
#include "settings/SettingsStartup.h"
#include "settings/UserPar.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace {

// What the main window holds before the start-up fills it.
struct TSession {
    TkorSystemPar SystemPar;
    TUserPar UserPar;
    TKorSettings Settings{SystemPar, UserPar};
};

TSettingsStartupResult Start(const TPortableTree& tree, TFakeUi& ui, const TFakePlatform& platform,
                             TSession& s, const TSettingsStartupHooks& hooks = {}) {
    return RunSettingsStartup(TProgramLocation::Portable(tree.Exe()), ui, platform, s.Settings, hooks);
}

} // namespace

class TestSettingsStartup : public QObject {
    Q_OBJECT
private slots:
    void userDirectory_data();
    void userDirectory();
    void shutdownWritesSystemIni_data();
    void shutdownWritesSystemIni();
    void startupOrder();
    void darstellungReadTwice();
};

void TestSettingsStartup::userDirectory_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("content"); // empty: no System.INI
    QTest::addColumn<QString>("expected");    // "standard", "custom" or "missing"
    QTest::addColumn<bool>("useStandard");
    QTest::addColumn<bool>("message");

    QTest::newRow("no System.INI") << "System.INI" << QStringList() << "standard" << true << false;
    QTest::newRow("standard folder wins over Suchpfad")
        << "System.INI" << QStringList{"[Optionen]", "UseStandardpfad=1", "Suchpfad=%CUSTOM%"} << "standard"
        << true << false;
    QTest::newRow("chosen folder") << "System.INI"
                                   << QStringList{"[Optionen]", "UseStandardpfad=0", "Suchpfad=%CUSTOM%"}
                                   << "custom" << false << false;
    QTest::newRow("chosen folder missing")
        << "System.INI" << QStringList{"[Optionen]", "UseStandardpfad=0", "Suchpfad=%MISSING%"} << "missing"
        << false << true;
    QTest::newRow("empty Suchpfad") << "System.INI"
                                    << QStringList{"[Optionen]", "UseStandardpfad=0", "Suchpfad="}
                                    << "standard" << true << false;
    QTest::newRow("file named System.ini")
        << "System.ini" << QStringList{"[optionen]", "usestandardpfad=0", "suchpfad=%CUSTOM%"} << "custom"
        << false << false;
}

void TestSettingsStartup::userDirectory() {
    QFETCH(QString, fileName);
    QFETCH(QStringList, content);
    QFETCH(QString, expected);
    QFETCH(bool, useStandard);
    QFETCH(bool, message);
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    const QString custom = tree.MakeDir("Daten/kor") + "/";
    const QString missing = tree.Path() + "/Netz/kor/";
    if (!content.isEmpty())
        tree.Put("User/Ini/" + fileName,
                 Crlf(content).replace("%CUSTOM%", custom.toUtf8()).replace("%MISSING%", missing.toUtf8()));

    TSession s;
    const TSettingsStartupResult r = Start(tree, ui, platform, s);
    const QString dir = expected == "custom" ? custom : expected == "missing" ? missing : tree.UserDir();
    QCOMPARE(r.UserDirectory.Path, dir);
    QCOMPARE(s.SystemPar.VarPathUser, dir);
    QCOMPARE(s.SystemPar.VarUseStandardPfad, useStandard);
    QCOMPARE(s.SystemPar.VarFileNameIni, dir + "Ini-User/anna.INI");
    // The missing folder is named, then created like every user folder.
    QCOMPARE(ui.Count(), message ? 1 : 0);
    if (message) {
        QCOMPARE(ui.Last().Title, QString("kor 3"));
        QCOMPARE(ui.Last().Instruction, QString("Verzeichnis nicht gefunden"));
        QVERIFY(ui.Last().Text.contains(missing));
    }
    QVERIFY(QFileInfo(dir + "Ini-User").isDir());
    QVERIFY(!s.SystemPar.VarAbort);
}

void TestSettingsStartup::shutdownWritesSystemIni_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("existing"); // name of an existing System.INI, empty: none
    QTest::newRow("nothing changed") << false << "";
    QTest::newRow("user directory changed") << true << "";
    QTest::newRow("existing System.ini keeps its name and keys") << true << "System.ini";
}

void TestSettingsStartup::shutdownWritesSystemIni() {
    QFETCH(bool, changed);
    QFETCH(QString, existing);
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    const QString custom = tree.MakeDir("Daten/kor") + "/";
    if (!existing.isEmpty())
        tree.Put("User/Ini/" + existing, Crlf({"[Sonstiges]", "a=b", "[Optionen]", "UseStandardpfad=1"}));
    {
        TSession s;
        Start(tree, ui, platform, s);
        s.SystemPar.SetPathUser(custom);
        s.SystemPar.VarUseStandardPfad = false;
        s.SystemPar.VarChangeEigenschaften = changed;
        const TSettingsResult r = s.Settings.SaveOnShutdown(nullptr);
        QVERIFY2(r.Ok(), qPrintable(r.Errors.join('\n')));
        QCOMPARE(QFileInfo::exists(custom + "Ini/Anwender.INI"), changed);
    }
    const QString sysIni = tree.UserDir() + "Ini/" + (existing.isEmpty() ? "System.INI" : existing);
    QCOMPARE(QDir(tree.UserDir() + "Ini").entryList({"System.*"}, QDir::Files).size(),
             changed || !existing.isEmpty() ? 1 : 0);
    if (changed) {
        const TQZIniFile ini(sysIni, false);
        QCOMPARE(ini.ReadString("Optionen", "Suchpfad", ""), custom);
        QCOMPARE(ini.ReadString("Optionen", "UseStandardpfad", ""), QString("0"));
        QCOMPARE(ini.ReadString("Sonstiges", "a", ""), QString(existing.isEmpty() ? "" : "b"));
        QCOMPARE(TQZIniFile(custom + "Ini/Anwender.INI", false).ReadString("Optionen", "UseMyDrive", ""),
                 QString("0"));
    }

    // The next start uses what was written.
    TSession next;
    Start(tree, ui, platform, next);
    QCOMPARE(next.SystemPar.VarPathUser, changed ? custom : tree.UserDir());
    QCOMPARE(next.SystemPar.VarUseStandardPfad, !changed);
}

void TestSettingsStartup::startupOrder() {
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    tree.Put("User/Ini/Rechte.INI", Crlf({"[anna]", "|Alias=Buero"}));
    tree.Put("User/Ini-User/anna.INI", Crlf({"[Allgemein]", "ImageSize=24"}));
    tree.Put("User/Ini-User/Buero.INI",
             Crlf({"[Allgemein]", "Ini-Version=14", "Darstellung=Carbon", "Hotkey=16459", "ImageSize=16"}));

    TSession s;
    QStringList events;
    TSettingsStartupHooks hooks;
    hooks.SetImageSize = [&](int size) {
        events << QStringLiteral("image %1 %2")
                      .arg(size)
                      .arg(s.SystemPar.VarPathUser.isEmpty() ? "before" : "after");
    };
    hooks.CreateLauncher = [&] { events << "launcher " + QFileInfo(s.SystemPar.VarFileNameIni).fileName(); };
    hooks.ApplyAppearance = [&] {
        events << QStringLiteral("appearance %1 %2").arg(s.UserPar.FDarstellung).arg(s.UserPar.FImageSize);
    };
    hooks.LoadRightsAndLists = [&] { events << "lists"; };
    hooks.ApplyHotKey = [&](int key, bool active) {
        events << QStringLiteral("hotkey %1 %2").arg(key).arg(active);
    };
    s.Settings.Hooks.Window.Bounds.Set = [&](const QRect&) { events << "window"; };
    s.Settings.Hooks.SelectionChanged = [&] { events << "selection"; };

    const TSettingsStartupResult r = Start(tree, ui, platform, s, hooks);
    QCOMPARE(events, QStringList({"image 24 before", "launcher Buero.INI", "appearance Carbon 24", "lists",
                                  "window", "selection", "hotkey 16459 1"}));
    QCOMPARE(r.ImageSize, 24);
    QCOMPARE(s.SystemPar.VarUser, QString("Buero"));
    QCOMPARE(s.SystemPar.VarUserWin, QString("anna"));
    QVERIFY(r.Settings.Ok());
}

void TestSettingsStartup::darstellungReadTwice() {
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    tree.Put("User/Ini-User/anna.INI", Crlf({"[Allgemein]", "Ini-Version=14"}));
    TSession s;
    QString applied;
    TSettingsStartupHooks hooks;
    hooks.ApplyAppearance = [&] { applied = s.UserPar.FDarstellung; };
    hooks.ApplyHotKey = [&](int key, bool active) { QVERIFY(key == 0 && !active); };
    Start(tree, ui, platform, s, hooks);
    // The start-up maps a missing choice; the read pass keeps it as stored.
    QCOMPARE(applied, QString("Windowseinstellung"));
    QCOMPARE(s.UserPar.FDarstellung, QString());
}

QTEST_GUILESS_MAIN(TestSettingsStartup)
#include "tst_settingsstartup.moc"
