#pragma once

#include "util/ContentHash.h"

#include <QtGlobal>

// What is known of a file as it was read or last written: the file its name led to, links
// followed, and the version of its content. SameFile compares only which file it is; the
// version (size, times, content hash) tells whether someone changed it since.
struct TFileStamp {
    bool Exists = false; // false: there was no file
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Size = -1;
    qint64 Modified = 0; // nanoseconds since the epoch
    qint64 Changed = 0;  // status change time: moves with every write, and nobody can set it
    qint64 Taken = 0;    // when these facts were taken, nanoseconds since the epoch
    bool HashKnown = false;
    TContentHash Hash;

    bool SameFile(const TFileStamp& other) const {
        return Exists == other.Exists && (!Exists || (Device == other.Device && Inode == other.Inode));
    }
    // The same file with the same size and times: its content was not written since.
    bool SameVersion(const TFileStamp& other) const {
        return SameFile(other) && Size == other.Size && Modified == other.Modified &&
               Changed == other.Changed;
    }
    // Written so shortly before the facts were taken that a second write could have kept the
    // same times (file systems count time in steps, network ones in seconds): only the
    // content can tell then.
    bool Racy() const {
        constexpr qint64 Step = 2'000'000'000;
        return Exists && qMax(Modified, Changed) + Step > Taken;
    }
};
