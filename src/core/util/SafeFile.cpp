/*
 * Writes files so that a failed save leaves either the new content, the old content or a backup
 * copy of it, and reads files together with the facts (device, inode, size, times) that later tell
 * whether someone changed them. A write first looks at the name. A missing file, or an ordinary
 * file of the user's own with one link and no access list, is replaced: a temporary file is
 * written beside it and renamed over it. Any other file is overwritten in place after a backup
 * copy is made, then read back for comparison, and restored from the old content on failure. With
 * a stamp from the caller, a name that now leads to another file refuses the write; after a
 * successful write the stamp takes the new version and content hash.
 */
#include "util/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Closes the descriptor when it goes out of scope.
class TFd {
public:
    explicit TFd(int fd = -1) : FFd(fd) {}
    ~TFd() { Close(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    bool Valid() const { return FFd >= 0; }
    // Hands the descriptor over so that the destructor closes nothing; TPieceReader::Open keeps
    // the descriptor open beyond this scope this way.
    int Release() {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }
    void Close() {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }

private:
    int FFd;
};

QByteArray Native(const QString& s) {
    return QFile::encodeName(s);
}

// Times become nanoseconds since the epoch, e.g. 3 s and 500 ns give 3000000500; Taken is the wall
// clock now, which TFileStamp::Racy compares with.
TFileStamp StampFrom(const struct stat& st) {
    TFileStamp stamp;
    stamp.Exists = true;
    stamp.Device = quint64(st.st_dev);
    stamp.Inode = quint64(st.st_ino);
    stamp.Size = qint64(st.st_size);
    stamp.Modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.Changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    stamp.Taken = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    return stamp;
}

bool SameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes all of `data` from the file's start; `halfway` runs once half of it is written.
bool WriteAt(int fd, const QByteArray& data, const std::function<void()>& halfway) {
    const qsizetype half = data.size() / 2;
    qsizetype done = 0;
    bool called = false;
    while (done < data.size()) {
        if (halfway && !called && done >= half) {
            called = true;
            halfway();
        }
        // While halfway is still pending, a pwrite only goes up to the middle, so halfway runs
        // with exactly the first half on disk; e.g. 10 bytes: up to 5 bytes, then halfway, then
        // the remaining 5. Short writes continue from where they stopped, and EINTR retries.
        const qsizetype chunk = (halfway && !called) ? half - done : data.size() - done;
        const ssize_t n = ::pwrite(fd, data.constData() + done, size_t(chunk), off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    // Empty data never enters the loop, yet halfway still runs once.
    if (halfway && !called)
        halfway();
    return true;
}

// The file's whole content, read from its start.
bool ReadAt(int fd, QByteArray& out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    // One byte more than the size, so that a file that grew since fstat is noticed: a full buffer
    // doubles, and reading goes on until pread returns 0; an empty file starts with a 1-byte
    // buffer.
    out.resize(qMax<qsizetype>(qsizetype(st.st_size), 0) + 1);
    qsizetype done = 0;
    for (;;) {
        if (done == out.size())
            out.resize(out.size() * 2);
        const ssize_t n = ::pread(fd, out.data() + done, size_t(out.size() - done), off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    // Cuts the buffer down to the bytes actually read.
    out.truncate(done);
    return true;
}

// Makes a new directory entry durable (the backup copy must be on disk before the file is
// overwritten); a folder that cannot be opened is no failure of the write.
void SyncFolder(const QString& folder) {
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Creates a file that did not exist, named `prefix` plus six random letters, in `folder`.
int CreateUnique(const QString& folder, const QString& prefix, mode_t mode, QString& name) {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
        name = QDir(folder).filePath(prefix + suffix);
        // O_EXCL with O_NOFOLLOW: a name that exists, a link included, fails rather than being
        // opened.
        const int fd =
            ::open(Native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        // Only a name clash tries another name; any other error returns -1 at once with errno
        // still set for the caller.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Extended access rights would not survive a replacement by a new file.
bool HasAccessList(const QByteArray& path) {
    // A size above zero means an access list is set; -1, from a missing attribute or a file system
    // without support, counts as none.
    return ::lgetxattr(path.constData(), "system.posix_acl_access", nullptr, 0) > 0;
}

// One write of one file.
class TWriter {
public:
    // FBytes and FOptions are references to the caller's arguments, so a writer must not outlive
    // them; Write keeps it local.
    TWriter(const QString& fileName, const QByteArray& bytes, const SafeFile::TWriteOptions& options)
        : FFileName(fileName), FPath(Native(fileName)), FBytes(bytes), FOptions(options),
          FFolder(QFileInfo(fileName).absolutePath()), FName(QFileInfo(fileName).fileName()) {}

    bool Run();
    QString Message() const;

private:
    // NotHere: a replacement cannot keep the owner, group or mode here, and Run then writes in
    // place instead.
    enum class TReplace { Done, Failed, NotHere };

    TReplace Replace(const struct stat* old);
    bool InPlace(const struct stat& expected);
    bool Overwrite(int fd, const QByteArray& data, const std::function<void()>& halfway);
    bool MakeBackup(const QByteArray& old);
    // Both forms record the reason and return false, so that a caller can return Fail(...)
    // directly.
    bool Fail(int errnum) {
        FReason = SafeFile::Reason(errnum);
        return false;
    }
    bool Fail(const QString& reason) {
        FReason = reason;
        return false;
    }
    // A refusal carries no reason; Message reports the changed name instead.
    bool Refuse() {
        FRefused = true;
        return false;
    }
    // The file as it is once written (`fd` still open on it): its version is what the next
    // look at the file compares with.
    void Written(int fd, const struct stat& fallback) {
        if (!FOptions.Stamp)
            return;
        struct stat st {};
        *FOptions.Stamp = StampFrom(::fstat(fd, &st) == 0 ? st : fallback);
        // Hashes the bytes that were meant to be written; Overwrite has already compared them with
        // the file, and the result depends only on the bytes, as in VersionOf.
        FOptions.Stamp->Hash = HashOf(FBytes);
        FOptions.Stamp->HashKnown = true;
    }

    const QString FFileName;
    const QByteArray FPath;
    const QByteArray& FBytes;
    const SafeFile::TWriteOptions& FOptions;
    const QString FFolder;
    const QString FName;
    QString FReason;
    QString FBackup;          // the backup copy while it exists
    bool FKeptBackup = false; // the old content survives only in FBackup
    bool FRefused = false;
};

// A stamp that recorded no file means that a file appeared after loading; any other refusal means
// the name now leads to another file.
QString TWriter::Message() const {
    if (FRefused) {
        if (FOptions.Stamp && !FOptions.Stamp->Exists)
            return QStringLiteral("Die Datei \"%1\" wird nicht überschrieben: Sie ist erst nach dem Laden "
                                  "entstanden.")
                .arg(FFileName);
        return QStringLiteral("Die Datei \"%1\" wird nicht überschrieben: Der Name führt nicht mehr zu der "
                              "Datei, die geladen wurde (eine symbolische Verknüpfung wurde angelegt oder "
                              "geändert, oder die Datei wurde ersetzt).")
            .arg(FFileName);
    }
    QString text =
        QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(FFileName, FReason);
    if (FKeptBackup)
        text +=
            QStringLiteral("\r\nDie alte Fassung ist als Sicherungskopie in \"%1\" erhalten.").arg(FBackup);
    return text;
}

bool TWriter::Run() {
    struct stat lst {};
    if (::lstat(FPath.constData(), &lst) != 0) {
        if (errno != ENOENT)
            return Fail(errno);
        // No file (any more): a new one is made, which never writes through anything.
        return Replace(nullptr) == TReplace::Done;
    }
    // lstat looked at the name itself; a link is followed with stat, so that the identity and type
    // checks see its target.
    struct stat st = lst;
    const bool link = S_ISLNK(lst.st_mode);
    if (link && ::stat(FPath.constData(), &st) != 0)
        return errno == ENOENT
                   ? Fail(QStringLiteral("Der Name ist eine symbolische Verknüpfung auf eine Datei, "
                                         "die es nicht gibt."))
                   : Fail(errno);
    // The identity check comes before the type check, so a name that now leads to another file, or
    // to a folder, is refused rather than failed.
    if (FOptions.Stamp && !FOptions.Stamp->SameFile(StampFrom(st)))
        return Refuse();
    if (!S_ISREG(st.st_mode))
        return Fail(QStringLiteral("Der Name bezeichnet keine gewöhnliche Datei."));
    // Replacement only where the rename keeps everything: on a link it would replace the link
    // itself, other hard links would keep the old content, a foreign owner could not be kept, and
    // an access list would be lost.
    if (!link && lst.st_nlink == 1 && lst.st_uid == ::geteuid() && !HasAccessList(FPath)) {
        switch (Replace(&lst)) {
        case TReplace::Done:
            return true;
        case TReplace::Failed:
            return false;
        case TReplace::NotHere:
            break;
        }
    }
    return InPlace(st);
}

TWriter::TReplace TWriter::Replace(const struct stat* old) {
    QString tempName;
    // A new file gets the mode the user's umask gives it; a replacement the old file's.
    TFd fd(CreateUnique(FFolder, u'.' + FName + QStringLiteral(".neu-"), old ? 0600 : 0666, tempName));
    if (!fd.Valid()) {
        // A folder that refuses a new file can still hold an existing file that may be written, so
        // this falls back to writing in place.
        if (old && (errno == EACCES || errno == EPERM))
            return TReplace::NotHere;
        Fail(errno);
        return TReplace::Failed;
    }
    const QByteArray temp = Native(tempName);
    // Removes the temporary file; NotHere records no reason, because InPlace follows and sets its
    // own.
    const auto failed = [&](int errnum, TReplace result) {
        ::unlink(temp.constData());
        if (result == TReplace::Failed)
            Fail(errnum);
        return result;
    };
    struct stat now {};
    if (::fstat(fd.Get(), &now) != 0)
        return failed(errno, TReplace::Failed);
    if (old) {
        // Owner and group are the old file's, or the file is not replaced at all.
        if (now.st_gid != old->st_gid && ::fchown(fd.Get(), uid_t(-1), old->st_gid) != 0)
            return failed(errno, errno == EPERM ? TReplace::NotHere : TReplace::Failed);
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type bits.
        if (::fchmod(fd.Get(), old->st_mode & 07777) != 0)
            return failed(errno, errno == EPERM ? TReplace::NotHere : TReplace::Failed);
    }
    // The data are synced before the rename, so after a crash the name cannot lead to the new file
    // with its content missing.
    if (!WriteAt(fd.Get(), FBytes, FOptions.OnHalfWritten) || ::fsync(fd.Get()) != 0)
        return failed(errno, TReplace::Failed);
    // The name may have been turned into a link since it was looked at.
    if (FOptions.Stamp) {
        // StampOf follows links. A missing name passes, and the rename creates it; a file that
        // appeared where the stamp recorded none differs in Exists and is refused.
        const TFileStamp current = SafeFile::StampOf(FFileName);
        if (current.Exists && !FOptions.Stamp->SameFile(current)) {
            ::unlink(temp.constData());
            Refuse();
            return TReplace::Failed;
        }
    }
    // The folder is not synced: after a crash the name holds the old or the new file, both
    // complete, and a sync per save would slow every start that writes its settings.
    if (::rename(temp.constData(), FPath.constData()) != 0)
        return failed(errno, TReplace::Failed);
    // After the rename, which moves the file's status change time.
    Written(fd.Get(), now);
    // The descriptor still refers to the renamed file, so Written sees its final status change
    // time.
    return TReplace::Done;
}

bool TWriter::InPlace(const struct stat& expected) {
    // O_NONBLOCK keeps the open from hanging should the name now lead to a FIFO; the inode check
    // below then refuses it.
    TFd fd(::open(FPath.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.Valid())
        return Fail(errno);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return Fail(errno);
    // What was opened must be the file that was looked at.
    if (!SameInode(st, expected))
        return Refuse();
    QByteArray old;
    if (!ReadAt(fd.Get(), old))
        return Fail(errno);
    // Without a backup nothing is written, and the file stays as it was.
    if (!MakeBackup(old))
        return false;
    if (Overwrite(fd.Get(), FBytes, FOptions.OnHalfWritten)) {
        ::unlink(Native(FBackup).constData());
        Written(fd.Get(), st);
        return true;
    }
    // Writing back the old content overwrites FReason; the first reason is saved and restored, so
    // the message tells why the new content failed.
    const QString reason = FReason;
    // If the old content is back, the backup is dropped; otherwise it stays, and Message points to
    // it.
    if (Overwrite(fd.Get(), old, {}))
        ::unlink(Native(FBackup).constData());
    else
        FKeptBackup = true;
    FReason = reason;
    return false;
}

bool TWriter::Overwrite(int fd, const QByteArray& data, const std::function<void()>& halfway) {
    // ftruncate after writing cuts off the tail when the new content is shorter; the read-back
    // then compares the whole file with data.
    if (!WriteAt(fd, data, halfway) || ::ftruncate(fd, off_t(data.size())) != 0 || ::fsync(fd) != 0)
        return Fail(errno);
    QByteArray back;
    if (!ReadAt(fd, back))
        return Fail(errno);
    if (back != data)
        return Fail(QStringLiteral("Der Inhalt stimmt beim Nachlesen nicht mit dem Geschriebenen überein."));
    return true;
}

bool TWriter::MakeBackup(const QByteArray& old) {
    // The backup goes beside the file first, then into BackupFolder or, without one, into the home
    // folder; lastError keeps the errno of the last failure for the message.
    const QString fallback = FOptions.BackupFolder.isEmpty() ? QDir::homePath() : FOptions.BackupFolder;
    int lastError = 0;
    for (const QString& folder : {FFolder, fallback}) {
        TFd fd(CreateUnique(folder, FName + QStringLiteral(".Sicherung-"), 0600, FBackup));
        if (!fd.Valid()) {
            lastError = errno;
            continue;
        }
        // The copy and its folder entry are synced before the original is touched.
        if (WriteAt(fd.Get(), old, {}) && ::fsync(fd.Get()) == 0) {
            SyncFolder(folder);
            return true;
        }
        lastError = errno;
        ::unlink(Native(FBackup).constData());
    }
    // Leaves no name of a deleted copy behind.
    FBackup.clear();
    return Fail(QStringLiteral("Die Sicherungskopie der alten Fassung kann nicht angelegt werden. %1")
                    .arg(SafeFile::Reason(lastError)));
}

} // namespace

namespace SafeFile {

// error is filled only on failure, and only when given.
bool Write(const QString& fileName, const QByteArray& bytes, const TWriteOptions& options, QString* error) {
    TWriter writer(fileName, bytes, options);
    if (writer.Run())
        return true;
    if (error)
        *error = writer.Message();
    return false;
}

// The stamp comes from fstat on the opened descriptor, so it describes the file that was read even
// if the name changes afterwards; bytes stays untouched on failure.
bool Read(const QString& fileName, QByteArray& bytes, QString* error, TFileStamp* stamp) {
    const auto fail = [&](int errnum) {
        if (error)
            *error = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                         .arg(fileName, Reason(errnum));
        return false;
    };
    TFd fd(::open(Native(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.Valid())
        return fail(errno);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return fail(errno);
    // Only folders are rejected; other files that are not ordinary ones are read like files.
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);
    QByteArray out;
    if (!ReadAt(fd.Get(), out))
        return fail(errno);
    bytes = std::move(out);
    if (stamp)
        *stamp = StampFrom(st);
    return true;
}

TPieceReader::~TPieceReader() {
    if (FFd >= 0)
        ::close(FFd);
}

// A file opened before stays open until the new one is open and checked; FFileName changes at
// once, though.
bool TPieceReader::Open(const QString& fileName, QString* error, TFileStamp* stamp) {
    FFileName = fileName;
    const auto fail = [&](int errnum) {
        if (error)
            *error = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                         .arg(fileName, Reason(errnum));
        return false;
    };
    TFd fd(::open(Native(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.Valid())
        return fail(errno);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return fail(errno);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);
    if (FFd >= 0)
        ::close(FFd);
    FFd = fd.Release();
    if (stamp)
        *stamp = StampFrom(st);
    return true;
}

// Returns the number of bytes read, which can be fewer than size, 0 at the end and -1 on error;
// pread leaves no shared file position, so callers advance offset themselves.
qsizetype TPieceReader::ReadAt(qint64 offset, char* data, qsizetype size, QString* error) {
    for (;;) {
        const ssize_t n = ::pread(FFd, data, size_t(size), off_t(offset));
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        if (error)
            *error = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                         .arg(FFileName, Reason(errno));
        return -1;
    }
}

// stat follows links; any failure, a missing file included, gives a default stamp with Exists
// false.
TFileStamp StampOf(const QString& fileName) {
    struct stat st {};
    if (::stat(Native(fileName).constData(), &st) != 0)
        return {};
    return StampFrom(st);
}

// Known error numbers get a German sentence; 0, which carries no reason, gets the generic text.
QString Reason(int errnum) {
    switch (errnum) {
    case ENOSPC:
        return QStringLiteral("Der Datenträger ist voll.");
    case EDQUOT:
        return QStringLiteral("Das Speicherkontingent auf dem Datenträger ist erschöpft.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
        return QStringLiteral("Die Datei oder ihr Ordner existiert nicht.");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
    case EISDIR:
        return QStringLiteral("Der Name bezeichnet einen Ordner.");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler beim Zugriff auf den Datenträger.");
    case EFBIG:
        return QStringLiteral("Die Datei wird zu groß.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang.");
    case ELOOP:
        return QStringLiteral("Der Pfad enthält zu viele symbolische Verknüpfungen.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Es sind zu viele Dateien geöffnet.");
    case ENOMEM:
        return QStringLiteral("Nicht genügend Arbeitsspeicher.");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Die Datei wird gerade benutzt.");
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ETIMEDOUT:
        return QStringLiteral("Die Verbindung zum Netzlaufwerk ist unterbrochen.");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("Das Gerät ist nicht verfügbar.");
    case EINVAL:
        return QStringLiteral("Das Dateisystem unterstützt diesen Vorgang nicht.");
    case 0:
        return QStringLiteral("Unerwarteter Fehler des Systems.");
    default:
        break;
    }
    // Only the system's own description is left; it is named, but never an "unknown error".
    const char* description = ::strerrordesc_np(errnum);
    // strerrordesc_np from glibc gives null for a number it does not know, and then only the
    // number is shown.
    if (description)
        return QStringLiteral("Unerwarteter Fehler des Systems (Nr. %1: %2).")
            .arg(errnum)
            .arg(QString::fromLocal8Bit(description));
    return QStringLiteral("Unerwarteter Fehler des Systems (Nr. %1).").arg(errnum);
}

} // namespace SafeFile
