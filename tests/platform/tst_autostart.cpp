#include "TestEnv.h"
#include "TestFiles.h"

#include "settings/UserPar.h"
#include "system/XdgAutoStart.h"

#include <QFile>
#include <QtTest>

namespace {

QString ExecLine(const QString& fileName) {
    for (const QByteArray& line : ReadAll(fileName).split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return {};
}

const QByteArray HandMade("[Desktop Entry]\nType=Application\nName=mein kor\nExec=/opt/kor/kor --hand\n");

} // namespace

class TestAutoStart : public QObject {
    Q_OBJECT
private slots:
    void enableWritesDesktopFile();
    void disableRemovesIt();
    void followsConfigHome();
    void execArgument_data();
    void execArgument();
    void isEnabled_data();
    void isEnabled();
    void optionKeepsHandMadeFileWhileOff();
    void optionDoesNotOverwriteHandMadeFile();
    void optionOffRemovesHandMadeFile();
    void enableFailureIsReported();
};

void TestAutoStart::enableWritesDesktopFile() {
    TTestEnv env;
    TXdgAutoStart autoStart("/opt/kor/kor");
    const QString file = env.Path() + "/home/.config/autostart/kor.desktop";
    QCOMPARE(autoStart.DesktopFileName(), file);
    QVERIFY(!autoStart.IsEnabled());
    QString error;
    QVERIFY(autoStart.Enable(&error));
    QVERIFY(autoStart.IsEnabled());
    const QByteArray content = ReadAll(file);
    QVERIFY(content.startsWith("[Desktop Entry]\n"));
    QVERIFY(content.contains("\nType=Application\n"));
    QVERIFY(content.contains("\nName=kor 3\n"));
    QCOMPARE(ExecLine(file), QString("/opt/kor/kor"));
}

void TestAutoStart::disableRemovesIt() {
    TTestEnv env;
    TXdgAutoStart autoStart("/opt/kor/kor");
    QVERIFY(autoStart.Enable(nullptr));
    QVERIFY(autoStart.Disable(nullptr));
    QVERIFY(!QFile::exists(autoStart.DesktopFileName()));
    QVERIFY(!autoStart.IsEnabled());
    QVERIFY(autoStart.Disable(nullptr)); // nothing to remove is no failure
}

void TestAutoStart::followsConfigHome() {
    TTestEnv env;
    TXdgAutoStart autoStart("/opt/kor/kor");
    qputenv("XDG_CONFIG_HOME", QByteArray("relative/config"));
    QCOMPARE(autoStart.DesktopFileName(), env.Path() + "/home/.config/autostart/kor.desktop");
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(autoStart.DesktopFileName(), env.Path() + "/home/.config/autostart/kor.desktop");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(env.Path() + "/cfg"));
    QCOMPARE(autoStart.DesktopFileName(), env.Path() + "/cfg/autostart/kor.desktop");
}

void TestAutoStart::execArgument_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("argument"); // as the Exec rules want it
    QTest::addColumn<QString>("line");     // as it stands in the file
    QTest::newRow("plain") << "/opt/kor/kor"
                           << "/opt/kor/kor"
                           << "/opt/kor/kor";
    QTest::newRow("blank") << "/opt/mein kor/kor"
                           << "\"/opt/mein kor/kor\""
                           << "\"/opt/mein kor/kor\"";
    QTest::newRow("dollar") << "/opt/$kor/kor"
                            << "\"/opt/\\$kor/kor\""
                            << "\"/opt/\\\\$kor/kor\"";
    QTest::newRow("backslash") << "/opt/a\\b"
                               << "\"/opt/a\\\\b\""
                               << "\"/opt/a\\\\\\\\b\"";
    QTest::newRow("quote") << "/opt/\"x\""
                           << "\"/opt/\\\"x\\\"\""
                           << "\"/opt/\\\\\"x\\\\\"\"";
    QTest::newRow("percent") << "/opt/100%/kor"
                             << "/opt/100%%/kor"
                             << "/opt/100%%/kor";
    QTest::newRow("umlaut") << QString::fromUtf8("/opt/Büro/kor") << QString::fromUtf8("/opt/Büro/kor")
                            << QString::fromUtf8("/opt/Büro/kor");
}

void TestAutoStart::execArgument() {
    QFETCH(QString, program);
    QFETCH(QString, argument);
    QFETCH(QString, line);
    TTestEnv env;
    QCOMPARE(TXdgAutoStart::ExecArgument(program), argument);
    TXdgAutoStart autoStart(program);
    QVERIFY(autoStart.Enable(nullptr));
    QCOMPARE(ExecLine(autoStart.DesktopFileName()), line);
}

void TestAutoStart::isEnabled_data() {
    QTest::addColumn<QByteArray>("content"); // "<none>": no file
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no file") << QByteArray("<none>") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("made by hand") << HandMade << true;
    QTest::newRow("empty Exec") << QByteArray("[Desktop Entry]\nExec=\n") << false;
    QTest::newRow("hidden") << HandMade + "Hidden=true\n" << false;
    QTest::newRow("switched off in the desktop") << HandMade + "X-GNOME-Autostart-enabled=false\n" << false;
    QTest::newRow("switched on in the desktop") << HandMade + "X-GNOME-Autostart-enabled=true\n" << true;
    QTest::newRow("Exec of another group")
        << QByteArray("[Desktop Entry]\n[Desktop Action x]\nExec=/bin/x\n") << false;
}

void TestAutoStart::isEnabled() {
    QFETCH(QByteArray, content);
    QFETCH(bool, enabled);
    TTestEnv env;
    if (content != "<none>")
        env.WriteFile("home/.config/autostart/kor.desktop", content);
    QCOMPARE(TXdgAutoStart("/opt/kor/kor").IsEnabled(), enabled);
}

void TestAutoStart::optionKeepsHandMadeFileWhileOff() {
    TTestEnv env;
    const QString file = env.WriteFile("home/.config/autostart/kor.desktop", HandMade);
    TXdgAutoStart autoStart("/opt/kor/kor");
    TUserPar userPar(&autoStart);
    QVERIFY(userPar.SetAutoStart(false)); // read pass with the stored option off
    QCOMPARE(ReadAll(file), HandMade);
}

void TestAutoStart::optionDoesNotOverwriteHandMadeFile() {
    TTestEnv env;
    const QString file = env.WriteFile("home/.config/autostart/kor.desktop", HandMade);
    TXdgAutoStart autoStart("/opt/kor/kor");
    TUserPar userPar(&autoStart);
    QVERIFY(userPar.SetAutoStart(true));
    QCOMPARE(ReadAll(file), HandMade);
}

void TestAutoStart::optionOffRemovesHandMadeFile() {
    TTestEnv env;
    TXdgAutoStart autoStart("/opt/kor/kor");
    TUserPar userPar(&autoStart);
    QVERIFY(userPar.SetAutoStart(true));
    QCOMPARE(ExecLine(autoStart.DesktopFileName()), QString("/opt/kor/kor"));
    env.WriteFile("home/.config/autostart/kor.desktop", HandMade);
    QVERIFY(userPar.SetAutoStart(false));
    QVERIFY(!QFile::exists(autoStart.DesktopFileName()));

    // A registration switched off in the desktop is written anew when the option goes on.
    env.WriteFile("home/.config/autostart/kor.desktop", HandMade + "Hidden=true\n");
    QVERIFY(userPar.SetAutoStart(true));
    QVERIFY(autoStart.IsEnabled());
    QCOMPARE(ExecLine(autoStart.DesktopFileName()), QString("/opt/kor/kor"));
}

void TestAutoStart::enableFailureIsReported() {
    TTestEnv env;
    // A file where the autostart folder belongs cannot be got round, not even by root.
    env.WriteFile("home/.config/autostart", "kein Ordner");
    TXdgAutoStart autoStart("/opt/kor/kor");
    TUserPar userPar(&autoStart);
    QString error;
    QVERIFY(!userPar.SetAutoStart(true, &error));
    QVERIFY(error.contains(autoStart.DesktopFileName()));
    QVERIFY(error.startsWith("Der Autostart-Eintrag"));
}

QTEST_GUILESS_MAIN(TestAutoStart)
#include "tst_autostart.moc"
