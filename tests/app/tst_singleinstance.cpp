/*
 * Tests where TSingleInstance puts its socket and whom it answers. folder() builds "run" and "tmp"
 * folders below a TTestEnv, points XDG_RUNTIME_DIR and TMPDIR at them and shapes them per data
 * row. It then checks either the socket path, a 0700 parent and a raise request reaching the first
 * instance, or that no path is chosen and every call fails. anotherUsersConnectionIsRefused, run
 * as root, opens a world-accessible QLocalServer, connects from a forked child under another uid,
 * and checks that PeerIsThisUser rejects that peer but accepts the test's own socket. init and
 * cleanup save and restore both variables around each test function, because folder() changes
 * them.
 */
#include "TestEnv.h"

#include "shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each value names one layout of the runtime and temporary folders that folder() builds before a
// TSingleInstance is made.
enum class TFolder { Runtime, NoRuntime, OpenRuntime, OpenTemp, LinkedTemp, ForeignTemp };

// Returns the permission bits, including setuid, setgid and sticky through the 07777 mask, or -1
// when lstat fails; lstat does not follow a symbolic link, so a link reports its own mode.
int Mode(const QString& path) {
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A failing QVERIFY here records the failure but returns only from this helper, so the calling
// test keeps running.
void SetMode(const QString& path, int mode) {
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
}

// Connects to `socketPath` as the unprivileged user `uid` from a child process.
pid_t ConnectAs(uid_t uid, const QString& socketPath) {
    const QByteArray path = QFile::encodeName(socketPath);
    // The parent returns the child's pid at once; the caller must accept the connection and later
    // waitpid for the child's exit code.
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // The group is changed before the user because after setuid the process could no longer change
    // its group; the same number serves as uid and gid, and exit code 2 means this step failed.
    if (::setgid(uid) != 0 || ::setuid(uid) != 0)
        ::_exit(2);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    // Exit code 3 marks a failed connect; the test accepts only 0.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        ::_exit(3);
    [[maybe_unused]] const ssize_t n = ::write(fd, "raise\n", 6);
    char byte;
    // The blocking read holds the connection open while the server checks the peer; it returns
    // once the server aborts the socket.
    [[maybe_unused]] const ssize_t r = ::read(fd, &byte, 1); // until the server closes
    ::_exit(0);
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void folder_data();
    void folder();
    void anotherUsersConnectionIsRefused();

private:
    // Values of XDG_RUNTIME_DIR and TMPDIR before each test function, written back by cleanup.
    QByteArray FRuntime;
    QByteArray FTmp;
};

void TestSingleInstance::init() {
    FRuntime = qgetenv("XDG_RUNTIME_DIR");
    FTmp = qgetenv("TMPDIR");
}

void TestSingleInstance::cleanup() {
    qputenv("XDG_RUNTIME_DIR", FRuntime);
    qputenv("TMPDIR", FTmp);
}

void TestSingleInstance::folder_data() {
    QTest::addColumn<TFolder>("folder");
    QTest::addColumn<QString>("expected"); // below the test folder; empty: no socket at all
    // For uid 1000 this is "tmp/kor3-1000/kor3": the socket inside a per-user folder in the
    // temporary folder.
    const QString own = QStringLiteral("tmp/kor3-%1/kor3").arg(getuid());
    QTest::newRow("runtime folder") << TFolder::Runtime << "run/kor3";
    QTest::newRow("no runtime folder: a private one in the temporary folder") << TFolder::NoRuntime << own;
    // A runtime folder with mode 0755 is passed over, and the socket falls back to the private
    // temporary folder, as when the variable is unset.
    QTest::newRow("runtime folder others may enter") << TFolder::OpenRuntime << own;
    // A folder others may write is not used, and no other place is tried.
    QTest::newRow("temporary folder others may enter") << TFolder::OpenTemp << QString();
    QTest::newRow("temporary folder is a link") << TFolder::LinkedTemp << QString();
    QTest::newRow("temporary folder of another user") << TFolder::ForeignTemp << QString();
}

void TestSingleInstance::folder() {
    QFETCH(TFolder, folder);
    QFETCH(QString, expected);
    // Giving a folder to another uid needs root, so ordinary users skip this row.
    if (folder == TFolder::ForeignTemp && getuid() != 0)
        QSKIP("only root can give a folder to another user");
    TTestEnv env;
    const QString base = env.Path() + u'/';
    env.MakeDir("run");
    env.MakeDir("tmp");
    // The runtime folder starts private; only the OpenRuntime case loosens it.
    SetMode(base + "run", 0700);
    qputenv("TMPDIR", QFile::encodeName(base + "tmp"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base + "run"));
    // The `own` path without the socket name; the last three cases create or replace it before
    // TSingleInstance looks.
    const QString temp = base + QStringLiteral("tmp/kor3-%1").arg(getuid());
    switch (folder) {
    case TFolder::Runtime:
        break;
    case TFolder::NoRuntime:
        qunsetenv("XDG_RUNTIME_DIR");
        break;
    case TFolder::OpenRuntime:
        SetMode(base + "run", 0755);
        break;
    case TFolder::OpenTemp:
        qunsetenv("XDG_RUNTIME_DIR");
        QVERIFY(QDir().mkdir(temp));
        SetMode(temp, 0777);
        break;
    case TFolder::LinkedTemp:
        qunsetenv("XDG_RUNTIME_DIR");
        env.MakeDir("elsewhere");
        SetMode(base + "elsewhere", 0700);
        // The right owner and mode behind the link do not help: the link itself must be refused,
        // which Mode sees through lstat.
        QVERIFY(QFile::link(base + "elsewhere", temp));
        break;
    case TFolder::ForeignTemp:
        qunsetenv("XDG_RUNTIME_DIR");
        QVERIFY(QDir().mkdir(temp));
        SetMode(temp, 0700);
        // The folder goes to a different uid and gid, so only an owner check can refuse it.
        QVERIFY(::chown(QFile::encodeName(temp).constData(), 4242, 4242) == 0);
        break;
    }

    TSingleInstance first;
    if (expected.isEmpty()) {
        // Nobody else's socket is ever answered or taken: the program runs without the mark.
        QCOMPARE(TSingleInstance::SocketPath(), QString());
        QVERIFY(!first.ElOneInstanceExists());
        QVERIFY(!first.Listen());
        QVERIFY(!first.OtherRunning());
        return;
    }
    QCOMPARE(TSingleInstance::SocketPath(), base + expected);
    // The socket's folder must end with mode 0700, whether it was given or created.
    QCOMPARE(Mode(QFileInfo(base + expected).path()), 0700);
    QVERIFY(first.Listen());
    // The spy exists before the second instance, so the raise it sends is counted.
    QSignalSpy raised(&first, &TSingleInstance::RaiseRequested);
    TSingleInstance second;
    QVERIFY(second.ElOneInstanceExists());
    // RaiseRequested arrives only once the event loop runs, which QTRY pumps while waiting.
    QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, 60000);
}

void TestSingleInstance::anotherUsersConnectionIsRefused() {
    if (getuid() != 0)
        QSKIP("only root can connect as another user");
    TTestEnv env;
    // 0711 lets the other uid pass through the test folder without listing it; "open" at 0777 and
    // WorldAccessOption let it reach the socket.
    SetMode(env.Path(), 0711);
    env.MakeDir("open");
    SetMode(env.Path() + "/open", 0777);
    const QString path = env.Path() + "/open/socket";
    QLocalServer server;
    server.setSocketOptions(QLocalServer::WorldAccessOption);
    QVERIFY(server.listen(path));

    const pid_t child = ConnectAs(65534, path);
    QVERIFY(server.waitForNewConnection(60000));
    QLocalSocket* stranger = server.nextPendingConnection();
    QVERIFY(stranger);
    QVERIFY(!TSingleInstance::PeerIsThisUser(*stranger));
    // Closing the connection ends the child's blocking read, so waitpid below can return.
    stranger->abort();
    int status = 0;
    // Exit 0 shows that setuid and connect both worked, so the refusal came from the peer check.
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    QLocalSocket own;
    own.connectToServer(path);
    QVERIFY(own.waitForConnected(60000));
    QVERIFY(server.waitForNewConnection(60000));
    QLocalSocket* accepted = server.nextPendingConnection();
    // Checked from both ends: the server's accepted socket and the client socket.
    QVERIFY(TSingleInstance::PeerIsThisUser(*accepted));
    QVERIFY(TSingleInstance::PeerIsThisUser(own));
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
