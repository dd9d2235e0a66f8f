#pragma once

#include <QString>

// The system parameters: paths, file names and the program's drive.
class TkorSystemPar {
public:
    // Mount point of the file system holding the program file, without trailing "/".
    QString GetKorDrive() const { return FKorDrive; }
    void SetKorDrive(const QString& drive) { FKorDrive = drive; }
    // The token in stored paths that stands for the program's drive.
    static QString GetStrMyDrive() { return QStringLiteral("$myDrive$"); }
    // Hook for storing paths relative to the program's drive; paths are kept as given.
    QString SetMyDrive(const QString& path) const { return path; }

private:
    QString FKorDrive;
};
