#pragma once

#include "launch/ProgramSearch.h"
#include "services/LinkInfo.h"

#include <QString>

// Everything the core needs to know about the machine it runs on. The platform layer
// implements it for Linux; tests use fakes or point the real one at fixture trees.
class IPlatformServices {
public:
    virtual ~IPlatformServices() = default;

    // Mount point of the file system holding `path`, without trailing "/" (so "/" yields "").
    virtual QString MountPointOf(const QString& path) const = 0;
    // Whether `path` (a folder) is the root of a mounted file system.
    virtual bool IsMountPoint(const QString& path) const = 0;
    // Label of the file system mounted at `mountPoint`; empty when it has none.
    virtual QString VolumeLabel(const QString& mountPoint) const = 0;
    // Whether `fileName` names a program that is started directly rather than opened as a document.
    virtual bool IsProgramFile(const QString& fileName) const = 0;
    // The login name of the user running the program.
    virtual QString LoginName() const = 0;
    // The folder that stands for the system's own programs, with trailing "/".
    virtual QString SystemDirectory() const = 0;
    // Whether `fileName` is a shortcut this platform can resolve (.lnk, .desktop, symbolic link).
    virtual bool IsShortcut(const QString& fileName) const = 0;
    // Fills `info` with what the shortcut starts; all fields empty when it cannot be read.
    virtual void ResolveShortcut(const QString& fileName, TLinkInfo& info) const = 0;
    // The program file a bare name stands for: the one PATH search (ProgramSearch.h).
    virtual QString FindProgram(const QString& name) const { return ProgramSearch::FindOnPath(name); }
};

// The file-association lookup: which program opens files with an extension.
class IAssociationLookup {
public:
    virtual ~IAssociationLookup() = default;
    // Returns the full program file name, or empty when nothing is associated.
    // `fullCommand` receives the raw command, `paramsOnly` the start parameters.
    virtual QString GetAssociatedProgram(const QString& ext, QString& fullCommand,
                                         QString& paramsOnly) const = 0;
    // The same for an existing file, whose type its content may tell as well (a file without
    // extension), exactly as opening it decides. By default its extension decides.
    virtual QString GetAssociatedProgramForFile(const QString& fileName, QString& fullCommand,
                                                QString& paramsOnly) const {
        const qsizetype dot = fileName.lastIndexOf(u'.');
        const QString ext = dot > fileName.lastIndexOf(u'/') ? fileName.mid(dot + 1) : QString();
        return GetAssociatedProgram(ext, fullCommand, paramsOnly);
    }
};

// Until the real lookup is wired in, nothing is associated.
class TNoAssociations final : public IAssociationLookup {
public:
    QString GetAssociatedProgram(const QString&, QString& fullCommand, QString& paramsOnly) const override {
        fullCommand.clear();
        paramsOnly.clear();
        return {};
    }
};
