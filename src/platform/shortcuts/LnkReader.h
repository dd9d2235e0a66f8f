#pragma once

#include <QString>

// What a Windows shell link (.lnk) file records about its target, as stored.
struct TLnkData {
    QString NetworkPath;     // share name and path suffix (\\server\share\…)
    QString LocalPath;       // local base path and path suffix (C:\…)
    QString EnvironmentPath; // target with %VAR% references, unexpanded
    QString RelativePath;    // relative to the link file's folder, "\"-separated
    QString WorkingDirectory;
    QString Arguments;
    QString IconLocation;
    int IconIndex = 0;
    int ShowCommand = 0;
};

// Reads shell links with liblnk. All or nothing: a file that is not a complete, valid shell
// link fills no field at all.
class TLnkReader {
public:
    static bool Read(const QString& fileName, TLnkData& data);
};
