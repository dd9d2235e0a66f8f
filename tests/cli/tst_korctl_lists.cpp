/*
 * Tests `korctl lists`, which prints a user's resolved name, whether they are an administrator,
 * and one line per list with its right and whether it is shown or hidden. Each test builds a fresh
 * TUserDir holding shared lists, Rechte.INI and per-user settings. It then runs korctl through
 * RunKorctlCapture and compares the exit code, stdout and stderr. The cases cover aliases, group
 * rights, the default user, a missing rights file, usage errors and unusable user names, and one
 * test runs the built binary.
 */
#include "TestEnv.h"

#include "KorctlRun.h"
#include "dialogs/DlgMeldungen.h"
#include "system/LinuxPlatform.h"

#include <QProcess>
#include <QtTest>

namespace {

using TRun = TKorctlRun;

TRun Run(const QStringList& args) {
    return RunKorctlCapture(args);
}

// A user directory with shared lists, rights for "anna", an alias "bert" -> "Buero", an alias
// of "dora" into the shared lists and a group count of "emil" far beyond his lines.
struct TUserDir : TTestEnv {
    QString Dir() const { return Path() + "/User"; }
    TUserDir() {
        // Every list exists as Std-<name>.Liste. Ohne has no right in Rechte.INI and appears in no
        // expected output.
        for (const char* list : {"Liste 10", "Liste 2", "alpha", "Beta", "Ohne", "Nur Buero"})
            WriteFile(QString("User/Listen/Std-%1.Liste").arg(list), "*EndEntry-----------------------\r\n");
        // @Default grants Liste 3 Lesen, yet it appears in no expected output.
        WriteFile("User/Listen/Liste 3.Liste", "*EndEntry-----------------------\r\n"); // no "Std-"
        // @Default applies to everyone, so even the unknown carla gets Liste 2 and Liste 10.
        // anna's own Liste 10=Schreiben beats the default Lesen, and her group Team adds Beta.
        // emil's group count is far larger than his single group line.
        WriteFile("User/Ini/Rechte.INI",
                  "[@Team]\nBeta=Schreiben\n"
                  "[@Default]\nListe 2=Lesen\nListe 10=Lesen\nListe 3=Lesen\n"
                  "[anna]\nalpha=Lesen\nListe 10=Schreiben\n@Gruppe1=Team\n@AnzahlGruppen=1\n"
                  "[bert]\n|Alias=Buero\n"
                  "[dora]\n|Alias=../Listen/Std-Nur Buero\n"
                  "[emil]\n@Gruppe1=Team\n@AnzahlGruppen=2147483647\n"
                  "[Buero]\nNur Buero=Schreiben\n"
                  "[\\administrative Rechte]\n\\anna=1\n");
        // anna hides alpha, which is printed as ausgeblendet. Liste 2=1 keeps it angezeigt.
        WriteFile("User/Ini-User/anna.INI", "[ListenShow]\nalpha=0\nListe 2=1\n");
        // Through the alias, this hides Liste 10 for bert.
        WriteFile("User/Ini-User/Buero.INI", "[ListenShow]\nListe 10=0\n");
    }
};

} // namespace

class TestKorctlLists : public QObject {
    Q_OBJECT
private slots:
    void listsOfAUser_data();
    void listsOfAUser();
    void loginNameByDefault();
    void missingRechteIni();
    void usageErrors_data();
    void usageErrors();
    void unusableUserName_data();
    void unusableUserName();
    void realExecutable();
};

// Lists come sorted ignoring case and comparing numbers by value, e.g. alpha, Beta, Liste 2, Liste
// 10.
void TestKorctlLists::listsOfAUser_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("out");
    QTest::newRow("anna") << "anna"
                          << "Anwender: anna\nAdministrator: ja\n"
                             "alpha\tLesen\tausgeblendet\n"
                             "Beta\tSchreiben\tangezeigt\n"
                             "Liste 2\tLesen\tangezeigt\n"
                             "Liste 10\tSchreiben\tangezeigt\n";
    // The header names the alias target Buero, whose rights and settings apply.
    QTest::newRow("Alias") << "bert"
                           << "Anwender: Buero\nAdministrator: nein\n"
                              "Liste 2\tLesen\tangezeigt\n"
                              "Liste 10\tLesen\tausgeblendet\n"
                              "Nur Buero\tSchreiben\tangezeigt\n";
    // An alias pointing into a folder is ignored, so dora gets only the defaults under her own
    // name.
    QTest::newRow("Alias mit Ordner gilt nicht") << "dora"
                                                 << "Anwender: dora\nAdministrator: nein\n"
                                                    "Liste 2\tLesen\tangezeigt\n"
                                                    "Liste 10\tLesen\tangezeigt\n";
    // Only Team's Beta is added despite the huge count, and the run still exits 0.
    QTest::newRow("riesige Gruppenanzahl") << "emil"
                                           << "Anwender: emil\nAdministrator: nein\n"
                                              "Beta\tSchreiben\tangezeigt\n"
                                              "Liste 2\tLesen\tangezeigt\n"
                                              "Liste 10\tLesen\tangezeigt\n";
    QTest::newRow("unbekannt") << "carla"
                               << "Anwender: carla\nAdministrator: nein\n"
                                  "Liste 2\tLesen\tangezeigt\n"
                                  "Liste 10\tLesen\tangezeigt\n";
}

// The second run swaps the options and adds a trailing slash to the directory; the output must not
// change.
void TestKorctlLists::listsOfAUser() {
    QFETCH(QString, user);
    QFETCH(QString, out);
    TUserDir dir;
    const TRun r = Run({"lists", "--dir", dir.Dir(), "--user", user});
    QCOMPARE(r.Code, 0);
    QCOMPARE(r.Out, out);
    QVERIFY(r.Err.isEmpty());
    // The options in either order.
    QCOMPARE(Run({"lists", "--user", user, "--dir", dir.Dir() + "/"}).Out, out);
}

// Without --user, the output equals that for the platform's login name.
void TestKorctlLists::loginNameByDefault() {
    TUserDir dir;
    const QString login = TLinuxPlatform().LoginName();
    const TRun r = Run({"lists", "--dir", dir.Dir()});
    QCOMPARE(r.Code, 0);
    QCOMPARE(r.Out, Run({"lists", "--dir", dir.Dir(), "--user", login}).Out);
}

// A missing rights file gives exit 1, and stderr carries exactly the text of the program's
// standard message 4 for that path, plus a newline.
void TestKorctlLists::missingRechteIni() {
    TUserDir dir;
    const QString rechte = dir.Dir() + "/Ini/Rechte.INI";
    QVERIFY(QFile::remove(rechte));
    const TRun r = Run({"lists", "--dir", dir.Dir(), "--user", "anna"});
    QCOMPARE(r.Code, 1);
    QVERIFY(r.Out.isEmpty());
    TTaskDialogContent message;
    QVERIFY(TDlgMeldungen::StandardDialog(4, rechte, {}, {}, message));
    QCOMPARE(r.Err, message.Content + "\n");
}

void TestKorctlLists::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("ohne Verzeichnis") << QStringList{"lists"};
    QTest::newRow("Verzeichnis fehlt") << QStringList{"lists", "--dir"};
    QTest::newRow("nur Anwender") << QStringList{"lists", "--user", "anna"};
    QTest::newRow("unbekannte Option") << QStringList{"lists", "--dir", "/tmp", "--gruppe", "x"};
    // An empty --user counts as a usage error, not as an unknown user.
    QTest::newRow("leerer Anwender") << QStringList{"lists", "--dir", "/tmp", "--user", ""};
}

// The usage line on stderr names the lists command.
void TestKorctlLists::usageErrors() {
    QFETCH(QStringList, args);
    const TRun r = Run(args);
    QCOMPARE(r.Code, 2);
    QVERIFY(r.Out.isEmpty());
    QVERIFY2(r.Err.contains("korctl lists --dir"), qPrintable(r.Err));
}

// Names that would leave the user folder or contain either slash are rejected.
void TestKorctlLists::unusableUserName_data() {
    QTest::addColumn<QString>("user");
    QTest::newRow("Ordner darueber") << "../Listen/Std-alpha";
    QTest::newRow("Schraegstrich") << "a/b";
    QTest::newRow("Rueckstrich") << "a\\b";
}

// The rejected name is quoted back in the message.
void TestKorctlLists::unusableUserName() {
    QFETCH(QString, user);
    TUserDir dir;
    const TRun r = Run({"lists", "--dir", dir.Dir(), "--user", user});
    QCOMPARE(r.Code, 2);
    QVERIFY(r.Out.isEmpty());
    QVERIFY2(r.Err.contains("Der Anwendername \"" + user + "\" ist ungültig"), qPrintable(r.Err));
}

// The built binary; its stdout is decoded as UTF-8 before comparing.
void TestKorctlLists::realExecutable() {
    TUserDir dir;
    QProcess p;
    p.start(QStringLiteral(KOR_PORTABLE_DIR "/korctl"), {"lists", "--dir", dir.Dir(), "--user", "bert"});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
             QString("Anwender: Buero\nAdministrator: nein\nListe 2\tLesen\tangezeigt\n"
                     "Liste 10\tLesen\tausgeblendet\nNur Buero\tSchreiben\tangezeigt\n"));
}

QTEST_GUILESS_MAIN(TestKorctlLists)
#include "tst_korctl_lists.moc"
