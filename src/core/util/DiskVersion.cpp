#include "util/DiskVersion.h"

#include "util/SafeFile.h"

#include <QFile>

#include <sys/stat.h>

namespace DiskVersion {

TLook Look(const QString& fileName, const TFileStamp& loaded, TFileStamp* current) {
    const QByteArray path = QFile::encodeName(fileName);
    struct stat lst {};
    if (::lstat(path.constData(), &lst) != 0) {
        if (current)
            *current = TFileStamp();
        return loaded.Exists ? TLook::Gone : TLook::Same;
    }
    const TFileStamp now = SafeFile::StampOf(fileName);
    if (current)
        *current = now;
    if (!now.Exists)
        return TLook::Foreign; // a link to nothing
    const bool link = S_ISLNK(lst.st_mode);
    if (now.SameFile(loaded))
        return now.SameVersion(loaded) && !loaded.Racy() ? TLook::Same : TLook::Differs;
    // Another file took the name. Only an ordinary file of its own, as a save that writes a
    // new file and renames it over the old one leaves it, may be compared and written over.
    struct stat st {};
    if (link || !S_ISREG(lst.st_mode) || lst.st_nlink != 1 || ::stat(path.constData(), &st) != 0)
        return TLook::Foreign;
    return TLook::Differs;
}

TFileStamp VersionOf(const QString& fileName) {
    SafeFile::TPieceReader file;
    TFileStamp stamp;
    if (!file.Open(fileName, nullptr, &stamp))
        return {};
    // In pieces: a big list is hashed without being held.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    TContentHasher hasher;
    for (qint64 offset = 0;;) {
        const qsizetype n = file.ReadAt(offset, piece.data(), piece.size(), nullptr);
        if (n < 0)
            return {};
        if (n == 0)
            break;
        hasher.Add(piece.constData(), n);
        offset += n;
    }
    stamp.Size = hasher.Size();
    stamp.Hash = hasher.Finish();
    stamp.HashKnown = true;
    return stamp;
}

bool Changed(const QString& fileName, TFileStamp& loaded) {
    switch (Look(fileName, loaded)) {
    case TLook::Same:
        return false;
    case TLook::Gone:
        return true;
    case TLook::Differs:
    case TLook::Foreign:
        break;
    }
    return !SameContent(fileName, loaded);
}

bool SameContent(const QString& fileName, TFileStamp& loaded) {
    if (!loaded.HashKnown)
        return false;
    const TFileStamp now = VersionOf(fileName);
    if (!now.Exists || now.Hash != loaded.Hash || now.Size != loaded.Size)
        return false;
    loaded = now;
    return true;
}

} // namespace DiskVersion
