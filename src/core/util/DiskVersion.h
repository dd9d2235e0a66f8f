#pragma once

#include "util/FileStamp.h"

#include <QString>

// Whether a file is still the version that was read: size and times first, the content only
// when they differ, so that an unchanged file of many megabytes is never read again.
namespace DiskVersion {

enum class TLook {
    Same,    // the file that was read, with the same size and times
    Differs, // maybe changed: written since, replaced by another ordinary file, or a file
             // appeared where there was none; only its content can tell
    Gone,    // there was a file and there is none any more
    Foreign, // the name leads elsewhere: a link planted or turned, a hard link put in its
             // place, or no ordinary file; a save is refused there
};

// Looks at the file without reading it; `current` receives what is there now.
TLook Look(const QString& fileName, const TFileStamp& loaded, TFileStamp* current = nullptr);

// The file's version with its content hash, read whole; no file: Exists false.
TFileStamp VersionOf(const QString& fileName);

// Whether the file changed since `loaded`. A file only written again with the same content,
// or replaced by an equal one, is the same: `loaded` then takes the new size and times, so
// the content is not read again next time.
bool Changed(const QString& fileName, TFileStamp& loaded);

// Whether the file holds what `loaded` hashed (read in pieces, never whole); if so, `loaded`
// takes its new size and times.
bool SameContent(const QString& fileName, TFileStamp& loaded);

} // namespace DiskVersion
