#pragma once

#include "util/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Whole files read and written so that an interrupted or failed write never loses the old
// content and a file shared with others keeps its owner, group and mode.
//
// A file we own alone is written to a temporary file beside it and renamed over it. Any other
// file (owned by someone else, a hard or symbolic link, extended access rights, or a folder
// that takes no new files) is overwritten in place, after a complete backup copy was written;
// the copy goes once the new content is on disk and read back.
namespace SafeFile {

struct TWriteOptions {
    // The file as it was read. The write is refused when the name now leads to another file
    // (a link planted or changed, the file replaced) or to a file where there was none; a file
    // deleted since is written anew. Set to the file written on success.
    TFileStamp* Stamp = nullptr;
    // Where the backup copy goes when the file's own folder takes none; empty: the home folder.
    QString BackupFolder;
    // Runs once when half of the new bytes are written (tests stop there).
    std::function<void()> OnHalfWritten;
};

// False with a German message naming the file and the reason.
bool Write(const QString& fileName, const QByteArray& bytes, const TWriteOptions& options, QString* error);
// Reads the whole file; `stamp` tells which file was read.
bool Read(const QString& fileName, QByteArray& bytes, QString* error, TFileStamp* stamp = nullptr);
// A file read in pieces, for files too big to be held twice.
class TPieceReader {
public:
    TPieceReader() = default;
    ~TPieceReader();
    TPieceReader(const TPieceReader&) = delete;
    TPieceReader& operator=(const TPieceReader&) = delete;

    // False with a German message as Read gives it.
    bool Open(const QString& fileName, QString* error, TFileStamp* stamp = nullptr);
    // Reads up to `size` bytes from `offset`: the count read, 0 at the end, -1 with a German
    // message on failure.
    qsizetype ReadAt(qint64 offset, char* data, qsizetype size, QString* error);

private:
    QString FFileName;
    int FFd = -1;
};

// The file the name leads to now.
TFileStamp StampOf(const QString& fileName);
// Why a system call failed, in German.
QString Reason(int errnum);

} // namespace SafeFile
