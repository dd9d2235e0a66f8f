#pragma once

#include <QtGlobal>

// What is known of a file as it was read or last written: the file its name led to, links
// followed. Compared only through SameFile, so that more facts can join it.
struct TFileStamp {
    bool Exists = false; // false: there was no file
    quint64 Device = 0;
    quint64 Inode = 0;

    bool SameFile(const TFileStamp& other) const {
        return Exists == other.Exists && (!Exists || (Device == other.Device && Inode == other.Inode));
    }
};
