/*
 * Tests TProcessStarter: starting programs with an argument list, starting through pkexec, turning
 * targets into URIs, and asking a file manager over D-Bus to show files. initTestCase builds one
 * temporary tree holding a recorder program in a folder whose name has a blank, puts that folder
 * first on PATH, and starts a private dbus-daemon. init restores PATH and clears the recorder
 * before every test, because some tests replace PATH. The tests read back, through
 * TRecorderScript, the arguments and working directory the started program saw. TFakeFileManager
 * answers file manager calls on the private bus.
 */
#include "RecorderScript.h"
#include "TestEnv.h"

#include "launch/ProcessStarter.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Stands in for the desktop's file manager service on a private session bus.
class TFakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Each getter copies its list under the mutex, because the slots append from the service's
    // thread while the test thread reads.
    QStringList Items() const {
        const QMutexLocker lock(&FMutex);
        return FItems;
    }
    QStringList Folders() const {
        const QMutexLocker lock(&FMutex);
        return FFolders;
    }
    QStringList Properties() const {
        const QMutexLocker lock(&FMutex);
        return FProperties;
    }

public slots:
    // The second argument is ignored, and the URIs are appended in call order.
    void ShowItems(const QStringList& uris, const QString&) {
        const QMutexLocker lock(&FMutex);
        FItems += uris;
    }
    void ShowFolders(const QStringList& uris, const QString&) {
        const QMutexLocker lock(&FMutex);
        FFolders += uris;
    }
    void ShowItemProperties(const QStringList& uris, const QString&) {
        const QMutexLocker lock(&FMutex);
        FProperties += uris;
    }

private:
    mutable QMutex FMutex;
    QStringList FItems;
    QStringList FFolders;
    QStringList FProperties;
};

} // namespace

class TstProcessStarter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void argumentsArriveIntact();
    void programFoundOnPath();
    void failedStarts_data();
    void failedStarts();
    void elevatedArguments();
    void elevatedThroughPkexec();
    void elevationWithoutPkexec();
    void uris_data();
    void uris();
    void showResultOfError_data();
    void showResultOfError();
    void fileManagerService();

private:
    std::unique_ptr<TTestEnv> FEnv;
    QString FBase;
    // The PATH with "my bin" in front; init writes it back before each test.
    QByteArray FPath;
    std::unique_ptr<TRecorderScript> FRec;
    QProcess FBus;
    // Stays empty when no dbus-daemon could be started, and fileManagerService then skips.
    QString FBusAddress;
};

void TstProcessStarter::initTestCase() {
    FEnv = std::make_unique<TTestEnv>();
    FBase = FEnv->Path();
    // The recorder lives under "my bin", a name with a blank, so start and PATH lookup are tested
    // across blanks.
    FRec = std::make_unique<TRecorderScript>(FBase + "/my bin/kor-recorder", FBase + "/records/recorder");
    // "my bin" goes first, so kor-recorder is found there before any other folder is searched.
    FPath = QFile::encodeName(FBase + "/my bin:") + qgetenv("PATH");
    qputenv("PATH", FPath);

    // A private session bus, so that nothing reaches the desktop of the machine.
    FEnv->WriteFile("bus.conf",
                    ("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:path=" +
                     FBase +
                     "/bus</listen>\n"
                     "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                        .toUtf8());
    // The address first points at a socket that does not exist, so if dbus-daemon is missing or
    // fails to start, no call can reach the machine's own session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName("unix:path=" + FBase + "/no-bus"));
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty())
        return;
    // --nofork keeps the daemon a child that cleanupTestCase can terminate, and --print-address=1
    // writes its address to standard output as the first line read below.
    FBus.start(daemon, {"--config-file=" + FBase + "/bus.conf", "--nofork", "--print-address=1"});
    if (FBus.waitForStarted(60000) && FBus.waitForReadyRead(60000)) {
        FBusAddress = QString::fromUtf8(FBus.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", FBusAddress.toUtf8());
    }
}

void TstProcessStarter::cleanupTestCase() {
    // Terminates the daemon only if one was started.
    if (FBus.state() != QProcess::NotRunning) {
        FBus.terminate();
        FBus.waitForFinished(5000);
    }
}

void TstProcessStarter::init() {
    // Several tests replace PATH and the recorder keeps its last run, so both are reset to keep
    // each test independent of the order the tests run in.
    qputenv("PATH", FPath);
    FRec->Reset();
}

void TstProcessStarter::argumentsArriveIntact() {
    const QString dir = FEnv->MakeDir("work dir/it's \"here\"");
    // These arguments are ones a shell would split, expand or quote-strip, plus an empty one,
    // non-ASCII text, a newline, a tab and a lone backslash; all must arrive unchanged.
    const QStringList args{"a b", "it's", "\"quoted\"", "-rf",   "--help",      "$HOME",     "a;b && c",
                           "*",   "`id`", "",           "ä ö ß", "line\nbreak", "tab\there", "\\"};
    TProcessStarter starter;
    QVERIFY(starter.Start(FRec->Path(), args, dir));
    QVERIFY(FRec->Wait());
    QCOMPARE(FRec->Args(), args);
    // Both sides are compared in canonical form, so a temporary folder reached through a symbolic
    // link still matches.
    QCOMPARE(FRec->Dir(), QFileInfo(dir).canonicalFilePath());
}

void TstProcessStarter::programFoundOnPath() {
    TProcessStarter starter;
    // The bare name is resolved through the PATH set in init.
    QVERIFY(starter.Start("kor-recorder", {"-x"}, FBase));
    QVERIFY(FRec->Wait());
    QCOMPARE(FRec->Args(), QStringList{"-x"});
}

void TstProcessStarter::failedStarts_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("dir");
    // "<b>" is replaced with the temporary folder in failedStarts, so the rows need no absolute
    // path.
    QTest::newRow("missing program") << "<b>/my bin/fehlt"
                                     << "";
    QTest::newRow("name not on PATH") << "kor-gibt-es-nicht"
                                      << "";
    // plain.txt is written before each row with only a shebang line, and starting it must fail.
    QTest::newRow("file not executable") << "<b>/plain.txt"
                                         << "";
    QTest::newRow("folder") << "<b>/my bin"
                            << "";
    // The program exists, but the missing working directory must stop the start before the program
    // runs.
    QTest::newRow("missing working directory") << "<b>/my bin/kor-recorder"
                                               << "<b>/fehlt";
    QTest::newRow("empty program") << ""
                                   << "";
}

void TstProcessStarter::failedStarts() {
    QFETCH(QString, program);
    QFETCH(QString, dir);
    FEnv->WriteFile("plain.txt", "#!/bin/sh\n");
    TProcessStarter starter;
    QVERIFY(!starter.Start(program.replace("<b>", FBase), {"a"}, dir.replace("<b>", FBase)));
    // For every row Start must report failure and the recorder must not have run.
    QVERIFY(!FRec->Recorded());
}

void TstProcessStarter::elevatedArguments() {
    // pkexec searches no PATH: the program goes with its full path, the arguments unchanged.
    QCOMPARE(TProcessStarter::ElevatedArguments("kor-recorder", {"-x", "a b"}),
             (QStringList{FRec->Path(), "-x", "a b"}));
    // A full path is kept, and "--" is passed on as an ordinary argument.
    QCOMPARE(TProcessStarter::ElevatedArguments(FRec->Path(), {"--"}), (QStringList{FRec->Path(), "--"}));
    const QString cwd = QDir::currentPath();
    // A relative program path resolves against the current directory at call time, so the test
    // switches to the temporary folder and restores the old directory before comparing.
    QVERIFY(QDir::setCurrent(FBase));
    const QStringList relative = TProcessStarter::ElevatedArguments("my bin/kor-recorder", {});
    QVERIFY(QDir::setCurrent(cwd));
    QCOMPARE(relative, QStringList{FRec->Path()});
}

void TstProcessStarter::elevatedThroughPkexec() {
    // A stand-in named pkexec found first on PATH records what the real one would be given;
    // nothing is elevated.
    TRecorderScript pkexec(FBase + "/fake pkexec/pkexec", FBase + "/records/pkexec");
    // The fake pkexec folder is put in front of the usual PATH, so it is found before any real
    // pkexec.
    qputenv("PATH", QFile::encodeName(FBase + "/fake pkexec:") + FPath);
    const QString dir = FEnv->MakeDir("work dir");
    TProcessStarter starter;
    QVERIFY(starter.StartElevated("kor-recorder", {"-x", "a b; c"}, dir));
    QVERIFY(pkexec.Wait());
    // pkexec gets the recorder's full path and then the arguments unchanged, so ";" is not treated
    // as a shell operator.
    QCOMPARE(pkexec.Args(), (QStringList{FRec->Path(), "-x", "a b; c"}));
    QCOMPARE(pkexec.Dir(), QFileInfo(dir).canonicalFilePath());
}

void TstProcessStarter::elevationWithoutPkexec() {
    // PATH holds only an empty folder, so pkexec cannot be found and StartElevated must fail even
    // with a full program path.
    qputenv("PATH", QFile::encodeName(FEnv->MakeDir("empty bin")));
    TProcessStarter starter;
    QVERIFY(!starter.StartElevated(FRec->Path(), {}, QString()));
}

void TstProcessStarter::uris_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("uri");
    // The blank, '#' and '%' are percent-encoded.
    QTest::newRow("path") << "/home/anna/a b#1%.txt" << QByteArray("file:///home/anna/a%20b%231%25.txt");
    QTest::newRow("folder") << "/home/anna/" << QByteArray("file:///home/anna/");
    QTest::newRow("web address") << "https://example.org/?q=a b"
                                 << QByteArray("https://example.org/?q=a%20b");
    QTest::newRow("mail") << "mailto:anna@example.org" << QByteArray("mailto:anna@example.org");
    // Relative paths and Windows paths yield an empty QByteArray, meaning no URI.
    QTest::newRow("relative path") << "docs/a.txt" << QByteArray();
    QTest::newRow("windows path") << "C:\\Daten\\a.txt" << QByteArray();
}

void TstProcessStarter::uris() {
    QFETCH(QString, target);
    QFETCH(QByteArray, uri);
    QCOMPARE(TProcessStarter::UriOf(target), uri);
}

void TstProcessStarter::showResultOfError_data() {
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("result");
    // Errors meaning no service could handle the call map to NoService; any other error, including
    // NoReply, maps to Failed.
    QTest::newRow("nobody owns the name")
        << "org.freedesktop.DBus.Error.ServiceUnknown" << int(TShowResult::NoService);
    QTest::newRow("activation failed")
        << "org.freedesktop.DBus.Error.Spawn.ChildExited" << int(TShowResult::NoService);
    QTest::newRow("call not offered")
        << "org.freedesktop.DBus.Error.UnknownMethod" << int(TShowResult::NoService);
    QTest::newRow("no answer") << "org.freedesktop.DBus.Error.NoReply" << int(TShowResult::Failed);
    QTest::newRow("refused") << "org.example.Error" << int(TShowResult::Failed);
}

void TstProcessStarter::showResultOfError() {
    QFETCH(QString, error);
    QFETCH(int, result);
    QCOMPARE(int(TProcessStarter::ShowResultOfError(error)), result);
}

void TstProcessStarter::fileManagerService() {
    if (FBusAddress.isEmpty())
        QSKIP("dbus-daemon (package dbus-daemon) is needed for a private session bus");
    TProcessStarter starter;
    const QString file = FEnv->WriteFile("docs/a b #1.txt", "x");
    const QString folder = FBase + "/docs";

    // No file manager on the bus: the caller opens the folder itself.
    QCOMPARE(starter.ShowItems({file}), TShowResult::NoService);
    QCOMPARE(starter.ShowFolders({folder}), TShowResult::NoService);
    QCOMPARE(starter.ShowItemProperties({file}), TShowResult::NoService);

    // The service answers in its own thread, as another process would.
    QThread thread;
    // The manager has no parent; the finished signal deletes it in its own thread once quit and
    // wait run at the end.
    auto* manager = new TFakeFileManager;
    manager->moveToThread(&thread);
    connect(&thread, &QThread::finished, manager, &QObject::deleteLater);
    thread.start();
    // A second named connection to the private bus acts as the service, separate from the
    // connection the starter uses.
    QDBusConnection service = QDBusConnection::connectToBus(FBusAddress, "kor-fake-filemanager");
    QVERIFY(service.isConnected());
    QVERIFY(
        service.registerObject("/org/freedesktop/FileManager1", manager, QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService("org.freedesktop.FileManager1"));

    QCOMPARE(starter.ShowItems({file}), TShowResult::Shown);
    QCOMPARE(starter.ShowFolders({folder}), TShowResult::Shown);
    // The properties call is given the folder, so Properties must equal Folders below.
    QCOMPARE(starter.ShowItemProperties({folder}), TShowResult::Shown);
    QCOMPARE(manager->Items(), QStringList{QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded())});
    QCOMPARE(manager->Folders(), QStringList{QString::fromUtf8(QUrl::fromLocalFile(folder).toEncoded())});
    // The blank and '#' of the file name must appear as %20 and %23.
    QVERIFY(manager->Items().first().endsWith("/docs/a%20b%20%231.txt"));
    QCOMPARE(manager->Properties(), manager->Folders());

    // The name and object are removed and the connection closed before the thread stops, so no
    // call reaches the manager while it is being deleted.
    service.unregisterService("org.freedesktop.FileManager1");
    service.unregisterObject("/org/freedesktop/FileManager1");
    QDBusConnection::disconnectFromBus("kor-fake-filemanager");
    thread.quit();
    thread.wait();
}

QTEST_GUILESS_MAIN(TstProcessStarter)
#include "tst_processstarter.moc"
