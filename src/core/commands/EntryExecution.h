#pragma once

#include "dialogs/DlgMeldungen.h"

#include <QString>

#include <functional>

class IPlatformServices;
class IUiServices;
class TPgmExtern;
class TStdEntry;
class TTreeNode;
class TkorSystemPar;

// Starting one entry through the launcher: Execute and RunAs by kind, and the launch commands
// of the context menu (open, open with, file manager here, shell here, editor). Missing files
// and folders are reported with the standard messages.
class TEntryExecution {
public:
    TEntryExecution(TPgmExtern& launcher, IUiServices& ui, const TkorSystemPar& systemPar,
                    const IPlatformServices& platform);

    // Makes a folder the process's current directory; QDir::setCurrent unless replaced.
    std::function<bool(const QString&)> SetCurrentDir;
    // The refresh command on a node, after a file or folder of a directory view was found
    // missing. The node may be gone afterwards.
    std::function<void(TTreeNode*)> Refresh;

    // Starts the entry by its kind; groups and lists open or close. True when something was
    // started or toggled.
    bool Execute(TStdEntry& e);
    // Starts the entry's file elevated.
    void RunAs(TStdEntry& e);

    // "Öffnen" of a file (kinds 0 and 203): the associated program, never the editor.
    void OpenFile(TStdEntry& e);
    // "Öffnen mit": the program chooser, not for programs nor for kinds 100 and 101.
    void OpenWith(TStdEntry& e);
    // The file manager on the entry (Welches 2) or the command shell in its folder (3).
    void OpenHere(TStdEntry& e, int Welches);
    // The file in the editor.
    void OpenInEditor(TStdEntry& e);

    // Whether the entry names a program: a name ending in ".EXE", or a file the platform
    // starts as a program.
    bool IsExecutable(const TStdEntry& e) const;

    // The file a file entry stands for. A program without folder is searched: the name in the
    // current directory, then along PATH; empty when it is found nowhere.
    QString FileOf(const TStdEntry& e) const;

private:
    // Start parameters of a program entry; its start folder becomes the current directory
    // and, when `dir` is given, is returned there.
    QString ProgramStart(const TStdEntry& e, QString* dir);
    void Missing(int art, const QString& value, bool refresh, TStdEntry& e);

    TPgmExtern& FLauncher;
    const TkorSystemPar& FSystemPar;
    const IPlatformServices& FPlatform;
    TDlgMeldungen FDlg;
};
