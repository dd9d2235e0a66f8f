#pragma once

#include "dialogs/DlgMeldungen.h"
#include "launch/NetworkConnection.h"
#include "services/ProcessStarter.h"

#include <QString>
#include <QStringList>

#include <array>

class IAssociationLookup;
class IPlatformServices;
class IUiServices;
class TkorSystemPar;

// One configurable external program: the text editor, the file manager or the command shell.
struct TPgmExternArt {
    QString Art;     // "EDITOR", "DATEIMANAGER" or "COMMAND"
    QString Pfad;    // program path or a name searched on PATH
    QString Name;    // display name for menu captions
    QString Praefix; // text in front of the target
    QString Suffix;  // text behind the target
    friend bool operator==(const TPgmExternArt&, const TPgmExternArt&) = default;
};

// The one launcher: every document, program, folder, internet address and special folder is
// started here, and it owns the table of the three external programs. It works on paths that
// the caller has resolved; stored paths go through ExpandPath first.
//
// The configured slot text becomes process arguments by shell word rules (ShellWords.h) with
// the target kept as one argument; nothing is ever run through a shell.
class TQZIniFile;

class TPgmExtern : public TNetworkConnection {
public:
    enum : int { Editor = 1, DateiManager = 2, Command = 3 };
    // The special folder number of the control panel, here the desktop's settings application.
    static constexpr int CSIDL_CONTROLS = 3;

    // Reads the external-program table from `IniFile`; the defaults come from the desktop,
    // asked once here. `network` is the snapshot of the mounted network shares.
    TPgmExtern(const QString& IniFile, const QString& pathUSB, const QString& strUSB,
               const TkorSystemPar& korSystemPar, IUiServices& ui, IProcessStarter& starter,
               const IAssociationLookup& associations, const IPlatformServices& platform,
               const TNetworkConnection& network = {});
    TPgmExtern(const TPgmExtern&) = delete;
    TPgmExtern& operator=(const TPgmExtern&) = delete;

    QString FileName; // the user's settings file holding the table
    QString FpathUSB; // the mount point standing in for "$myDrive$"
    QString FstrUSB;  // "$myDrive$"
    TDlgMeldungen DlgMeldung;
    const TkorSystemPar& korSystemPar;

    // The active and the default record of slot `Welches` (1 editor, 2 file manager, 3 command
    // shell). The settings dialog edits the active ones.
    TPgmExternArt& Pgm(int Welches);
    const TPgmExternArt& Pgm(int Welches) const;
    const TPgmExternArt& PgmDefault(int Welches) const;

    // The file manager slot is the desktop's own file manager, which shows files selected
    // through its service. Follows the table as it is now.
    bool SpezExplorerSelect() const;
    // The command slot is the desktop's terminal, which is started in the target folder.
    bool SpezTerminal() const;

    // Welches 0 starts `ADateiName` itself (document, program, folder, internet address),
    // 1 opens it in the editor, 2 shows it in the file manager, 3 opens the command shell in
    // its folder. `Par` are start parameters, `Pfad` a working directory (both may be empty).
    // `ShowCommand` has no meaning on this platform. True when something was started.
    bool Start(int Welches, const QString& ADateiName, const QString& Par, const QString& Pfad,
               int ShowCommand, bool RunAs);
    // "Öffnen mit": lets the user choose the program and starts it with the file. False when
    // cancelled or when the program could not be started.
    bool OpenWith(const QString& ADateiname);
    // Opens a special folder; only CSIDL_CONTROLS is known (the desktop's settings).
    bool StartSpezialFolder(int AFolder);
    // What stands for a special folder (name and icon for its tree image); empty when unknown.
    TDesktopApp GetSpezialFolder(int AFolder) const;
    // Writes the active table into FileName; nothing when its folder is missing. False when
    // nothing was written.
    bool SaveFile();
    // Writes the active table into `ini`, a settings file being read or written.
    void WriteTable(TQZIniFile& ini) const;

    // The table record for a desktop application: `Praefix` and `Suffix` hold its other
    // arguments as shell words, so that the slot starts it exactly like the desktop does.
    static TPgmExternArt RecordOf(const QString& Art, const TDesktopApp& app);
    // The arguments of a slot for `target`: Praefix + target + Suffix by shell word rules.
    static QStringList SlotArguments(const TPgmExternArt& slot, const QString& target,
                                     const QString& extra = {});
    // Start parameters as arguments: an existing file stays one argument, anything else is
    // split by shell word rules.
    static QStringList ParamArguments(const QString& Params);
    // Everything up to and including the last "/"; empty without one.
    static QString ExtractFilePath(const QString& path);
    // The extension with its dot ("", when the name has none).
    static QString ExtractFileExt(const QString& path);
    // "https://…", "mailto:…", "www.…": an address for the browser or mail program.
    static bool IsInternetAddress(const QString& target);

private:
    bool StartFile(const QString& File, const QStringList& Params, const QString& Dir, int ShowCmd,
                   bool RunAs);
    // A desktop application with `file`: elevated with the arguments the entry gives, else
    // the way the desktop starts it.
    bool StartDesktopApp(const TDesktopApp& app, const QString& file, bool RunAs);
    bool StartEditor(const QString& Target);
    bool StartFileManager(const QString& Target, int ShowCommand, bool RunAs);
    bool StartCommand(QString Target, const QString& Par, int ShowCommand, bool RunAs);
    bool StartTarget(const QString& Target, const QString& Par, const QString& Pfad, int ShowCommand,
                     bool RunAs);
    // The file manager slot started on a folder, as the desktop's file manager opens it.
    bool OpenFolderInSlot(const QString& folder, int ShowCommand, bool RunAs);
    static QString RemoveSelect(const QString& Praefix);
    void LoadTable();

    IUiServices& FUi;
    IProcessStarter& FStarter;
    const IAssociationLookup& FAssociations;
    const IPlatformServices& FPlatform;
    std::array<TPgmExternArt, 3> FPgm;
    std::array<TPgmExternArt, 3> FPgmDefault;
    std::array<TDesktopApp, 3> FDesktopApps; // what the defaults stand for
    TDesktopApp FSettingsApp;
};
