#include "FakePlatform.h"
#include "FakeUi.h"
#include "PortableTree.h"

#include "settings/KorSystemPar.h"

#include <QDateTime>
#include <QDir>
#include <QtTest>

class TestSystemPar : public QObject {
    Q_OBJECT
private slots:
    void freshInstallationCreatesUserFolders();
    void pathsAndNames();
    void firstMissingFileIsReportedOnce_data();
    void firstMissingFileIsReportedOnce();
    void uncreatableFolderAbortsSilently();
    void otherUserDirectory();
    void aliasChangesUserFilesOnly();
    void versionText_data();
    void versionText();
};

void TestSystemPar::freshInstallationCreatesUserFolders() {
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    TkorSystemPar sp;
    sp.Create(TProgramLocation::Portable(tree.Exe()), QString(), ui, platform);
    QVERIFY(!sp.VarAbort);
    QCOMPARE(ui.Count(), 0);
    for (const char* dir : {"User/Listen", "User/Listen-User", "User/Ini", "User/Ini-User", "User/Hilfe"})
        QVERIFY2(QFileInfo(tree.Dir() + dir).isDir(), dir);
    QVERIFY(sp.FDlgMeldung());
}

void TestSystemPar::pathsAndNames() {
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    platform.Login = "bernd";
    platform.Drive = "/media/bernd/STICK";
    TkorSystemPar sp;
    sp.Create(TProgramLocation::Portable(tree.Exe()), QString(), ui, platform);
    const QString d = tree.Dir();
    QCOMPARE(sp.VarPgmName, QString("kor"));
    QCOMPARE(sp.FPgmExternalName, QString("kor 3"));
    QCOMPARE(sp.VarExeName, tree.Exe());
    QCOMPARE(sp.VarPathInstall, d);
    QCOMPARE(sp.VarPathIcon, d + "System/Dateien/");
    QCOMPARE(sp.VarPathHelp, d + "System/Hilfe/");
    QCOMPARE(sp.VarPathPicture, d + "System/Bilder/");
    QCOMPARE(sp.VarPathText, d + "System/Texte/");
    QCOMPARE(sp.VarFileNameDummy, d + "System/Dateien/Dummy.");
    QCOMPARE(sp.VarFileNameHelp, d + "System/Hilfe/kor.html");
    QCOMPARE(sp.VarFileNameLogo, d + "System/Bilder/korlogo.bmp");
    QCOMPARE(sp.FFileNameTextUpdate, d + "System/Texte/Update.rtf");
    QCOMPARE(sp.VarPathUser, d + "User/");
    QCOMPARE(sp.VarPathListen, d + "User/Listen/");
    QCOMPARE(sp.VarPathListenUser, d + "User/Listen-User/");
    QCOMPARE(sp.VarFileNameSysIni, d + "User/Ini/System.INI");
    QCOMPARE(sp.VarFileNameSysUser, d + "User/Ini/Anwender.INI");
    QCOMPARE(sp.VarFileNameRechteIni, d + "User/Ini/Rechte.INI");
    QCOMPARE(sp.VarFileNameIni, d + "User/Ini-User/bernd.INI");
    QCOMPARE(sp.VarFileListeUser, QString("bernd.Liste"));
    QCOMPARE(sp.VarUser, QString("bernd"));
    QCOMPARE(sp.VarUserWin, QString("bernd"));
    QVERIFY(sp.VarUseStandardPfad);
    QCOMPARE(sp.VarIniVersion, 14);
    QCOMPARE(sp.GetKorDrive(), QString("/media/bernd/STICK"));
    QCOMPARE(sp.GetStrMyDrive(), QString("$myDrive$"));
    QCOMPARE(sp.SetMyDrive("/x/y"), QString("/x/y"));
    QCOMPARE(sp.GetStrAdminRechte(), QString("\\administrative Rechte"));
    QVERIFY(!sp.VarChangeEigenschaften);
    QVERIFY(!sp.FUseMyDrive);
}

void TestSystemPar::firstMissingFileIsReportedOnce_data() {
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("reported");
    QTest::newRow("help") << QStringList{"System/Hilfe/kor.html"} << "System/Hilfe/kor.html";
    QTest::newRow("logo") << QStringList{"System/Bilder/korlogo.bmp"} << "System/Bilder/korlogo.bmp";
    QTest::newRow("update text") << QStringList{"System/Texte/Update.rtf"} << "System/Texte/Update.rtf";
    QTest::newRow("two icons") << QStringList{"System/Dateien/Note.ICO", "System/Dateien/Trash.ICO"}
                               << "System/Dateien/Trash.ICO";
}

void TestSystemPar::firstMissingFileIsReportedOnce() {
    QFETCH(QStringList, missing);
    QFETCH(QString, reported);
    TPortableTree tree;
    for (const QString& m : missing)
        QVERIFY(tree.Remove(m));
    TFakeUi ui;
    TFakePlatform platform;
    TkorSystemPar sp;
    sp.Create(TProgramLocation::Portable(tree.Exe()), QString(), ui, platform);
    QVERIFY(sp.VarAbort);
    QCOMPARE(ui.Count(), 1);
    QCOMPARE(ui.Last().Title, QString("kor"));
    QCOMPARE(ui.Last().Type, TMsgDlgType::Error);
    QCOMPARE(ui.Last().Text,
             "Die Datei\r\n" + tree.Dir() + reported +
                 "\r\nkonnte nicht gefunden werden!\r\n\r\nProgrammstart wird abgebrochen, da "
                 "die Installation unvollständig ist!\r\n");
    // Later checks stay silent.
    QVERIFY(!sp.CheckFile(tree.Dir() + "fehlt"));
    QCOMPARE(ui.Count(), 1);
}

void TestSystemPar::uncreatableFolderAbortsSilently() {
    TPortableTree tree;
    tree.Put("User", "kein Ordner"); // a file where the user directory belongs
    TFakeUi ui;
    TFakePlatform platform;
    TkorSystemPar sp;
    sp.Create(TProgramLocation::Portable(tree.Exe()), QString(), ui, platform);
    QVERIFY(sp.VarAbort);
    QCOMPARE(ui.Count(), 0);
}

void TestSystemPar::otherUserDirectory() {
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    TkorSystemPar sp;
    const QString other = tree.Path() + "/Daten/kor-Benutzer";
    sp.Create(TProgramLocation::Portable(tree.Exe()), other, ui, platform);
    QVERIFY(!sp.VarAbort);
    QCOMPARE(sp.VarPathUser, other + "/");
    QVERIFY(!sp.VarUseStandardPfad);
    QVERIFY(QFileInfo(other + "/Listen").isDir());
    // System.INI stays below the installation.
    QCOMPARE(sp.VarFileNameSysIni, tree.Dir() + "User/Ini/System.INI");
    sp.SetPathUser(tree.Dir() + "User");
    QVERIFY(sp.VarUseStandardPfad);
    QCOMPARE(sp.VarFileNameRechteIni, tree.Dir() + "User/Ini/Rechte.INI");
}

void TestSystemPar::aliasChangesUserFilesOnly() {
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    platform.Login = "b.meier";
    TkorSystemPar sp;
    sp.Create(TProgramLocation::Portable(tree.Exe()), QString(), ui, platform);
    sp.SetUser("Bernd");
    QCOMPARE(sp.VarUser, QString("Bernd"));
    QCOMPARE(sp.VarUserWin, QString("b.meier"));
    QCOMPARE(sp.VarFileNameIni, tree.Dir() + "User/Ini-User/Bernd.INI");
    QCOMPARE(sp.VarFileListeUser, QString("Bernd.Liste"));
    QCOMPARE(sp.VarPathUser, tree.Dir() + "User/");
}

void TestSystemPar::versionText_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("three parts") << "3.1.4"
                                 << "Version 3.1.4";
    QTest::newRow("with build") << "3.1.4.27"
                                << "Version 3.1.4-27";
    QTest::newRow("build zero") << "3.1.4.0"
                                << "Version 3.1.4";
    QTest::newRow("all zero") << "0.0.0"
                              << "";
    QTest::newRow("missing") << ""
                             << "";
}

void TestSystemPar::versionText() {
    QFETCH(QString, version);
    QFETCH(QString, text);
    QCOMPARE(TPGMSystemPar::GetVersionText(version), text);
    QCOMPARE(TPGMSystemPar::GetVersionDate(QDateTime(QDate(2024, 3, 5), QTime(12, 0))),
             QString(" vom 5. März 2024"));
    QCOMPARE(TPGMSystemPar::GetVersionDate(QDateTime(QDate(2026, 12, 31), QTime(0, 0))),
             QString(" vom 31. Dezember 2026"));
    QVERIFY(TPGMSystemPar::GetVersionDate(QDateTime()).isEmpty());
}

QTEST_GUILESS_MAIN(TestSystemPar)
#include "tst_systempar.moc"
