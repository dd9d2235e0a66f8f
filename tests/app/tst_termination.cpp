#include "PortableTree.h"
#include "TestFiles.h"

#include "main/Tfrmkor.h"
#include "settings/QZIniFile.h"
#include "shell/TerminationSignals.h"
#include "system/LinuxPlatform.h"
#include "tree/StdTree.h"

#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>

namespace {

const QByteArray End = "*EndEntry-----------------------\r\n";
// A list that breaks off: reading it shows a message while the program starts.
const QByteArray Broken =
    End + "KurzInfo=Gut\r\nArt     =240\r\n" + End + "KurzInfo=Schlecht\r\nArt     =drei\r\n" + End;

// An installation with the writable lists "A" and "B"; with `brokenList` also "Kaputt", whose
// read error is shown during the start-up.
struct TInstallation : TPortableTree {
    explicit TInstallation(bool brokenList = false) {
        GrantLists({"A=Schreiben", "B=Schreiben", "Kaputt=Schreiben"});
        Put("User/Listen/Std-A.Liste", ListWith("In A"));
        Put("User/Listen/Std-B.Liste", ListWith("In B"));
        if (brokenList)
            Put("User/Listen/Std-Kaputt.Liste", Broken);
    }
    QString Settings() const { return UserDir() + "Ini-User/" + TLinuxPlatform().LoginName() + ".INI"; }
    QString List(const QString& name) const { return UserDir() + "Listen/Std-" + name + ".Liste"; }
};

// Raises `signal` in this process once, as soon as a modal dialog shows, and keeps its texts.
struct TSignalOnDialog {
    explicit TSignalOnDialog(int signal) {
        QObject::connect(&Timer, &QTimer::timeout, [this, signal] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            for (QLabel* l : dialog->findChildren<QLabel*>())
                Seen << l->text();
            Timer.stop();
            ::raise(signal);
        });
        Timer.start(20);
    }
    QTimer Timer;
    QStringList Seen;
};

// The start only adds the launcher's table; the window's place comes with closing.
bool WrittenOnClosing(const QString& settings) {
    return TQZIniFile(settings, false).SectionExists("Fenster");
}

TTreeNode* Root(Tfrmkor& window, const QString& name) {
    const TNodeTree& tree = window.StdTree().Tree();
    for (int i = 0; i < tree.TopLevelCount(); ++i)
        if (tree.TopLevel(i)->Text() == name)
            return tree.TopLevel(i);
    return nullptr;
}

} // namespace

class TestTermination : public QObject {
    Q_OBJECT
private slots:
    void requestDuringStartUpIsKept_data();
    void requestDuringStartUpIsKept();
    void requestClosesAnOpenQuestionAndSavesWithoutAsking();
    void signalsEndTheRealProgram_data();
    void signalsEndTheRealProgram();
};

void TestTermination::requestDuringStartUpIsKept_data() {
    QTest::addColumn<bool>("readBeforeWindow");
    QTest::addColumn<bool>("messageAtStartUp");
    QTest::newRow("read before the window exists") << true << false;
    QTest::newRow("read while the start-up runs") << false << false;
    QTest::newRow("while the start-up shows a message") << false << true;
}

void TestTermination::requestDuringStartUpIsKept() {
    QFETCH(bool, readBeforeWindow);
    QFETCH(bool, messageAtStartUp);
    TInstallation inst(messageAtStartUp);
    TTerminationSignals termination;
    ::raise(SIGTERM);
    if (readBeforeWindow)
        QTRY_VERIFY(termination.Pending());

    Tfrmkor window(inst.Exe(), &termination);
    QSignalSpy closed(&window, &Tfrmkor::Closed);
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 60000);
    // The close query ran: the settings are written, the broken list is left as it was.
    QVERIFY(WrittenOnClosing(inst.Settings()));
    if (messageAtStartUp)
        QCOMPARE(ReadAll(inst.List("Kaputt")), Broken);
}

void TestTermination::requestClosesAnOpenQuestionAndSavesWithoutAsking() {
    TInstallation inst;
    TTerminationSignals termination;
    Tfrmkor window(inst.Exe(), &termination);
    window.Session().UserPar.FAutoSaveList = false;
    for (const QString list : {"A", "B"})
        window.StdTree().AddEntry(Root(window, list), "Neu in " + list, "", true, 200);
    // A's file became a folder: A cannot be saved and goes to a rescue copy.
    QVERIFY(QFile::remove(inst.List("A")));
    QVERIFY(QDir().mkdir(inst.List("A")));
    QSignalSpy closed(&window, &Tfrmkor::Closed);

    // "Listen speichern" asks about A; the request to end comes while the question is open.
    TSignalOnDialog signal(SIGTERM);
    window.MainMenuListenSaveClick();
    QVERIFY(signal.Seen.join(u'|').contains("Soll diese gespeichert werden?"));
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 60000);

    QVERIFY(ReadAll(inst.List("B")).contains("KurzInfo=Neu in B"));
    const QStringList rescued = QDir(inst.UserDir() + "Listen-User").entryList({"*-Rettung-A-*.Liste"});
    QCOMPARE(rescued.size(), 1);
    QVERIFY(ReadAll(inst.UserDir() + "Listen-User/" + rescued.first()).contains("KurzInfo=Neu in A"));
    QVERIFY(WrittenOnClosing(inst.Settings()));
}

void TestTermination::signalsEndTheRealProgram_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("messageAtStartUp");
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGTERM, message at start-up") << int(SIGTERM) << true;
    QTest::newRow("SIGINT, message at start-up") << int(SIGINT) << true;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
}

void TestTermination::signalsEndTheRealProgram() {
    QFETCH(int, signal);
    QFETCH(bool, messageAtStartUp);
    TInstallation inst(messageAtStartUp);
    qputenv("XDG_RUNTIME_DIR", inst.Path().toUtf8());
    // The real program in a portable tree of its own.
    QVERIFY(inst.Remove("kor"));
    QVERIFY(QFile::copy(QStringLiteral(KOR_PORTABLE_DIR "/kor"), inst.Exe()));

    QProcess program;
    program.start(inst.Exe());
    QVERIFY(program.waitForStarted());
    // The single-instance socket shows the program listens for signals; the window may be
    // anywhere in its start-up.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(inst.Path() + "/kor3"), 120000);
    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(120000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(WrittenOnClosing(inst.Settings()));
    if (messageAtStartUp)
        QCOMPARE(ReadAll(inst.List("Kaputt")), Broken);
}

QTEST_MAIN(TestTermination)
#include "tst_termination.moc"
