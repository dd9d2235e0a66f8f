#include "TestEnv.h"
#include "TestFiles.h"

#include "util/SafeFile.h"

#include <QtTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Ids no account needs to have: as root the test hands files to them so that permissions
// apply as they do between two users sharing a folder.
constexpr uid_t SaverUid = 4201; // the one who saves
constexpr gid_t SaverGid = 4201;
constexpr uid_t OtherUid = 4202;  // the one who shares the file with them
constexpr gid_t SharedGid = 4300; // a group both belong to

bool IsRoot() {
    return ::geteuid() == 0;
}

const QByteArray OldContent = Crlf({"*EndEntry-----------------------", "KurzInfo=alt"});
const QByteArray NewContent = Crlf({"*EndEntry-----------------------", "KurzInfo=neu", "Art     =240"});

struct stat LStat(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

void Own(const QString& path, uid_t uid, gid_t gid) {
    if (IsRoot())
        QCOMPARE(::lchown(QFile::encodeName(path).constData(), uid, gid), 0);
}

void Mode(const QString& path, mode_t mode) {
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Runs `work` in a child process as the saving user: as root the child gives up its rights
// (own group and the shared one), otherwise it runs as we are. The child's text comes back.
struct TChild {
    bool Ok = false;
    QString Text;
};

TChild RunAsSaver(const std::function<bool(QString&)>& work) {
    int out[2];
    if (::pipe(out) != 0)
        return {false, "pipe"};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        QString text;
        bool ok = false;
        const gid_t groups[] = {SaverGid, SharedGid};
        if (IsRoot() && (::setgroups(2, groups) != 0 || ::setgid(SaverGid) != 0 || ::setuid(SaverUid) != 0))
            text = "could not give up root";
        else
            ok = work(text);
        const QByteArray bytes = text.toUtf8();
        [[maybe_unused]] const ssize_t n = ::write(out[1], bytes.constData(), size_t(bytes.size()));
        ::_exit(ok ? 0 : 1);
    }
    ::close(out[1]);
    QByteArray got;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
        got.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, QString::fromUtf8(got)};
}

// A shared list folder with one list file, the saving user's own folder for backup copies,
// and a folder elsewhere for link targets. Everything belongs to the saving user.
struct TShare {
    TTestEnv Env;
    QString Folder, Mine, Elsewhere, File;

    TShare() {
        Mode(Env.Path(), 0755);
        Folder = Env.MakeDir("Listen");
        Mine = Env.MakeDir("Eigen");
        Elsewhere = Env.MakeDir("Woanders");
        File = Folder + "/Std-A.Liste";
        for (const QString& d : {Folder, Mine, Elsewhere})
            Own(d, SaverUid, SaverGid);
    }
};

} // namespace

class TestSafeFile : public QObject {
    Q_OBJECT
private slots:
    void write_data();
    void write();
    void pathChangedSinceLoading_data();
    void pathChangedSinceLoading();
    void stampFollowsTheWrittenFile();
    void failedInPlaceWriteKeepsTheOldContent();
    void killedWhileWriting_data();
    void killedWhileWriting();
    void reasons_data();
    void reasons();
    void readErrorsAreGerman_data();
    void readErrorsAreGerman();
};

void TestSafeFile::write_data() {
    QTest::addColumn<QString>("owner"); // of the file: "saver", "other" or "" for no file
    QTest::addColumn<bool>("shared");   // the file belongs to the shared group
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");   // of the list folder
    QTest::addColumn<int>("ownMode");      // of the saving user's own folder
    QTest::addColumn<QString>("link");     // "", "hard" or "symbolic"
    QTest::addColumn<QString>("expected"); // "renamed", "in place" or "refused"

    QTest::newRow("own file: renamed, mode kept") << "saver" << false << 0640 << 0755 << 0700 << ""
                                                  << "renamed";
    QTest::newRow("new file") << "" << false << 0 << 0755 << 0700 << ""
                              << "renamed";
    QTest::newRow("writable file in a folder that takes no new files: in place")
        << "saver" << false << 0644 << 0555 << 0700 << ""
        << "in place";
    QTest::newRow("group-writable file of another owner: in place, owner and group kept")
        << "other" << true << 0664 << 0775 << 0700 << ""
        << "in place";
    QTest::newRow("own file of a shared group: renamed, group kept")
        << "saver" << true << 0664 << 0755 << 0700 << ""
        << "renamed";
    QTest::newRow("hard link: in place, both names see it")
        << "saver" << false << 0644 << 0755 << 0700 << "hard"
        << "in place";
    QTest::newRow("symbolic link: in place through it, the link stays")
        << "saver" << false << 0644 << 0755 << 0700 << "symbolic"
        << "in place";
    QTest::newRow("no folder takes a backup copy: refused") << "saver" << false << 0644 << 0555 << 0500 << ""
                                                            << "refused";
}

void TestSafeFile::write() {
    QFETCH(QString, owner);
    QFETCH(bool, shared);
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    QFETCH(int, ownMode);
    QFETCH(QString, link);
    QFETCH(QString, expected);
    if ((owner == "other" || shared) && !IsRoot())
        QSKIP("only root can give a file to another owner or to a group we may not be in");

    TShare s;
    // The real file; the list folder may only hold a link to it.
    const QString real = link == "symbolic" ? s.Elsewhere + "/A.Liste" : s.File;
    if (!owner.isEmpty()) {
        s.Env.WriteFile(QDir(s.Env.Path()).relativeFilePath(real), OldContent);
        Own(real, owner == "other" ? OtherUid : SaverUid, shared ? SharedGid : SaverGid);
        Mode(real, mode_t(fileMode));
    }
    const QString second = s.Elsewhere + "/zweiter Name.Liste";
    if (link == "hard")
        QVERIFY(::link(QFile::encodeName(real).constData(), QFile::encodeName(second).constData()) == 0);
    if (link == "symbolic") {
        QVERIFY(QFile::link(real, s.File));
        Own(s.File, SaverUid, SaverGid);
    }
    Mode(s.Folder, mode_t(folderMode));
    Mode(s.Mine, mode_t(ownMode));
    const struct stat before = LStat(real);
    const TFileStamp loaded = SafeFile::StampOf(s.File);

    const TChild child = RunAsSaver([&](QString& text) {
        TFileStamp stamp = loaded;
        SafeFile::TWriteOptions options;
        options.Stamp = &stamp;
        options.BackupFolder = s.Mine;
        const bool ok = SafeFile::Write(s.File, NewContent, options, &text);
        if (ok && !stamp.SameFile(SafeFile::StampOf(s.File))) {
            text = "the stamp does not follow the file written";
            return false;
        }
        return ok;
    });
    Mode(s.Folder, 0755);
    Mode(s.Mine, 0700);

    if (expected == "refused") {
        QVERIFY(!child.Ok);
        QVERIFY2(child.Text.contains(s.File) && child.Text.contains("Sicherungskopie") &&
                     child.Text.contains("Keine Berechtigung"),
                 qPrintable(child.Text));
        QCOMPARE(ReadAll(s.File), OldContent);
        QCOMPARE(Names(s.Folder), QStringList{"Std-A.Liste"});
        return;
    }
    QVERIFY2(child.Ok, qPrintable(child.Text));
    QCOMPARE(ReadAll(s.File), NewContent);
    const struct stat after = LStat(real);
    if (owner.isEmpty()) {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        QCOMPARE(after.st_mode & 07777, 0666 & ~mask);
        QCOMPARE(after.st_uid, IsRoot() ? SaverUid : ::geteuid());
    } else {
        QCOMPARE(after.st_ino == before.st_ino, expected == "in place");
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode, before.st_mode);
    }
    if (link == "hard")
        QCOMPARE(ReadAll(second), NewContent);
    if (link == "symbolic")
        QVERIFY(QFileInfo(s.File).isSymLink());
    // Neither a temporary file nor a backup copy is left behind.
    QCOMPARE(Names(s.Folder), QStringList{"Std-A.Liste"});
    QCOMPARE(Names(s.Mine), QStringList());
}

void TestSafeFile::pathChangedSinceLoading_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a link to someone's file planted") << "plant" << true;
    QTest::newRow("the loaded link turned to someone's file") << "retarget" << true;
    QTest::newRow("a file appeared where none was loaded") << "appear" << true;
    QTest::newRow("the file replaced by another") << "replace" << true;
    QTest::newRow("the file deleted: written anew") << "delete" << false;
}

void TestSafeFile::pathChangedSinceLoading() {
    QFETCH(QString, change);
    QFETCH(bool, refused);
    TShare s;
    const QString victim = s.Env.WriteFile("Woanders/meins.txt", "meine Daten");
    const QString loadedLink = s.Env.WriteFile("Woanders/A.Liste", OldContent);
    if (change == "retarget")
        QVERIFY(QFile::link(loadedLink, s.File));
    else if (change != "appear")
        s.Env.WriteFile("Listen/Std-A.Liste", OldContent);
    TFileStamp stamp = SafeFile::StampOf(s.File);
    const TFileStamp loaded = stamp;

    if (change == "plant" || change == "retarget" || change == "delete")
        QVERIFY(QFile::remove(s.File));
    if (change == "plant" || change == "retarget" || change == "appear")
        QVERIFY(QFile::link(victim, s.File));
    if (change == "replace") {
        s.Env.WriteFile("Listen/neu", "fremd");
        QVERIFY(::rename(QFile::encodeName(s.Folder + "/neu").constData(),
                         QFile::encodeName(s.File).constData()) == 0);
    }

    SafeFile::TWriteOptions options;
    options.Stamp = &stamp;
    options.BackupFolder = s.Mine;
    QString error;
    const bool ok = SafeFile::Write(s.File, NewContent, options, &error);
    QCOMPARE(ok, !refused);
    QCOMPARE(ReadAll(victim), QByteArray("meine Daten"));
    QCOMPARE(ReadAll(loadedLink), OldContent);
    if (refused) {
        QVERIFY2(error.contains(s.File) && error.contains("wird nicht überschrieben"), qPrintable(error));
        QVERIFY(stamp.SameFile(loaded));
    } else {
        QCOMPARE(ReadAll(s.File), NewContent);
        QVERIFY(stamp.SameFile(SafeFile::StampOf(s.File)));
    }
    QCOMPARE(Names(s.Mine), QStringList());
}

void TestSafeFile::stampFollowsTheWrittenFile() {
    TShare s;
    s.Env.WriteFile("Listen/Std-A.Liste", OldContent);
    TFileStamp stamp = SafeFile::StampOf(s.File);
    SafeFile::TWriteOptions options;
    options.Stamp = &stamp;
    // A rename brings a new file each time; each save knows the one before.
    for (int i = 0; i < 3; ++i) {
        QString error;
        QVERIFY2(SafeFile::Write(s.File, NewContent + QByteArray::number(i), options, &error),
                 qPrintable(error));
        QVERIFY(stamp.SameFile(SafeFile::StampOf(s.File)));
    }
}

void TestSafeFile::failedInPlaceWriteKeepsTheOldContent() {
    TShare s;
    s.Env.WriteFile("Listen/Std-A.Liste", OldContent);
    const QString second = s.Elsewhere + "/zweiter Name.Liste";
    QVERIFY(::link(QFile::encodeName(s.File).constData(), QFile::encodeName(second).constData()) == 0);
    const ino_t inode = LStat(s.File).st_ino;
    const QByteArray big(4096, 'x');

    // Writing fails half-way when the file size limit is hit.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    SafeFile::TWriteOptions options;
    options.BackupFolder = s.Mine;
    const bool ok = SafeFile::Write(s.File, big, options, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!ok);
    QVERIFY2(error.contains(s.File) && error.contains("Die Datei wird zu groß."), qPrintable(error));
    QVERIFY(!error.contains("Sicherungskopie")); // the old content is back, so the copy went
    QCOMPARE(ReadAll(s.File), OldContent);
    QCOMPARE(ReadAll(second), OldContent);
    QCOMPARE(LStat(s.File).st_ino, inode);
    QCOMPARE(Names(s.Folder), QStringList{"Std-A.Liste"});
}

void TestSafeFile::killedWhileWriting_data() {
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("renamed") << false;
    QTest::newRow("in place") << true;
}

void TestSafeFile::killedWhileWriting() {
    QFETCH(bool, inPlace);
    TShare s;
    s.Env.WriteFile("Listen/Std-A.Liste", OldContent);
    if (inPlace) // a second name keeps the file from being replaced
        QVERIFY(::link(QFile::encodeName(s.File).constData(),
                       QFile::encodeName(s.Elsewhere + "/zweiter Name").constData()) == 0);
    QByteArray content;
    for (int i = 0; i < 2000; ++i)
        content += "KurzInfo=Eintrag " + QByteArray::number(i) + "\r\n";

    int report[2], hold[2];
    QVERIFY(::pipe(report) == 0 && ::pipe(hold) == 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        ::close(hold[1]);
        SafeFile::TWriteOptions options;
        options.BackupFolder = s.Mine;
        options.OnHalfWritten = [&] {
            [[maybe_unused]] ssize_t n = ::write(report[1], "halb", 4);
            char c;
            n = ::read(hold[0], &c, 1); // never answered: the parent kills us here
        };
        SafeFile::Write(s.File, content, options, nullptr);
        ::_exit(0);
    }
    ::close(report[1]);
    ::close(hold[0]);
    char said[4] = {};
    const ssize_t n = ::read(report[0], said, sizeof said);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(report[0]);
    ::close(hold[1]);
    QCOMPARE(QByteArray(said, int(qMax<ssize_t>(n, 0))), QByteArray("halb"));
    QVERIFY(WIFSIGNALED(status));

    const QByteArray now = ReadAll(s.File);
    QStringList backups;
    for (const QString& folder : {s.Folder, s.Mine})
        for (const QString& name : QDir(folder).entryList({"Std-A.Liste.Sicherung-*"}, QDir::Files))
            if (ReadAll(folder + u'/' + name) == OldContent)
                backups << name;
    QVERIFY(now == OldContent || now == content || !backups.isEmpty());
    if (inPlace) {
        // Killed half-way through the file itself: only the backup copy holds the list.
        QVERIFY(now != OldContent && now != content);
        QCOMPARE(backups.size(), 1);
    } else {
        QCOMPARE(now, OldContent);
    }
}

void TestSafeFile::reasons_data() {
    QTest::addColumn<int>("errnum");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full") << ENOSPC << "Der Datenträger ist voll.";
    QTest::newRow("quota") << EDQUOT << "Das Speicherkontingent auf dem Datenträger ist erschöpft.";
    QTest::newRow("access") << EACCES << "Keine Berechtigung.";
    QTest::newRow("not permitted") << EPERM << "Keine Berechtigung.";
    QTest::newRow("read-only file system") << EROFS << "Der Datenträger ist schreibgeschützt.";
    QTest::newRow("missing") << ENOENT << "Die Datei oder ihr Ordner existiert nicht.";
    QTest::newRow("input/output") << EIO << "Ein-/Ausgabefehler beim Zugriff auf den Datenträger.";
    QTest::newRow("too large") << EFBIG << "Die Datei wird zu groß.";
    QTest::newRow("lost share") << ESTALE << "Die Verbindung zum Netzlaufwerk ist unterbrochen.";
    QTest::newRow("anything else names the system's text")
        << EDOM
        << QString("Unerwarteter Fehler des Systems (Nr. %1: %2).").arg(EDOM).arg(strerrordesc_np(EDOM));
    QTest::newRow("no text for it") << 9999 << "Unerwarteter Fehler des Systems (Nr. 9999).";
}

void TestSafeFile::reasons() {
    QFETCH(int, errnum);
    QFETCH(QString, reason);
    QCOMPARE(SafeFile::Reason(errnum), reason);
}

void TestSafeFile::readErrorsAreGerman_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "fehlt.Liste"
                             << "Die Datei oder ihr Ordner existiert nicht.";
    QTest::newRow("a folder") << "Listen"
                              << "Der Name bezeichnet einen Ordner.";
}

void TestSafeFile::readErrorsAreGerman() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    TShare s;
    const QString file = s.Env.Path() + u'/' + name;
    QByteArray bytes;
    QString error;
    QVERIFY(!SafeFile::Read(file, bytes, &error));
    QCOMPARE(error, QString("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(file, reason));
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
