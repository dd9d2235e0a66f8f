#pragma once

#include "entries/ListFile.h"
#include "entries/StdListen.h"
#include "launch/NetworkConnection.h"
#include "launch/PgmExtern.h"
#include "merge/FileWatch.h"
#include "settings/KorSystemPar.h"
#include "settings/Rechte.h"
#include "settings/Settings.h"
#include "settings/SettingsStartup.h"
#include "settings/Themes.h"
#include "settings/UserOptions.h"
#include "settings/UserPar.h"
#include "tree/StdTree.h"
#include "util/FileStamp.h"

#include <functional>
#include <memory>

class IAssociationLookup;
class IDarkMode;
class IIconService;
class IPlatformServices;
class IProcessStarter;
class IUiServices;

// What the program keeps for one run, without any window: the system and user parameters,
// the tree with its lists and rights, and the settings passes. The main window drives it
// and mirrors its tree and its lists menu.
class TkorSession : private IStdListenObserver {
public:
    struct TServices {
        IUiServices& Ui;
        const IPlatformServices& Platform;
        const IAssociationLookup& Associations;
        IIconService& Icons;
        const IDarkMode* DarkMode = nullptr;
        IProcessStarter* Starter = nullptr; // without it there is no launcher
        TNetworkConnection Network = {};    // the mounted network shares
    };

    explicit TkorSession(const TServices& services);
    ~TkorSession();
    TkorSession(const TkorSession&) = delete;
    TkorSession& operator=(const TkorSession&) = delete;

    // The whole start-up without the window: user directory, system parameters with the
    // installation check, alias, appearance decision, rights and lists, one sort and the read
    // pass of the settings. `hooks` lets the window take part (image size, appearance, hot
    // key); its LoadRightsAndLists is run after the session's own.
    void StartUp(const TProgramLocation& location, TSettingsStartupHooks hooks = {});
    bool Aborted() const { return SystemPar.VarAbort; }
    const TThemeDecision& Theme() const { return FTheme; }
    // Decides the look again for the user's appearance choice (the desktop asked anew).
    const TThemeDecision& SetDarstellung();

    // "Listen speichern": lists changed on disk and not here are read again first, then the
    // modified lists are saved, with the question unless saving is automatic.
    bool SaveLists();
    // A look at the disk (the window was activated, a watched file changed): lists that
    // changed on disk and not here are read again, and with `withRights` the rights when
    // Rechte.INI changed. Returns the status text for what happened, empty for nothing.
    QString CheckDisk(bool withRights);
    // Reads the rights again and remembers the version of Rechte.INI read; for whoever wrote
    // the file (the settings dialog), so the next look does not read them once more.
    void ReloadRechte();
    // The close query: false when a list could not be saved or the user cancelled; otherwise
    // the settings are written (their failures are shown, closing goes on).
    bool CloseQuery();
    // The close when nobody is there to answer (the session ends, the process is told to
    // stop): every modified list is saved without asking, a list that cannot be saved goes to
    // a rescue copy, and the settings are written. Returns the rescue copies.
    QStringList CloseUnattended();
    // Releases the tree; the session is not used afterwards.
    void Close();

    // Whether the disk may be looked at now (no dialog open, no edit running); the window
    // sets it. Without it, always.
    std::function<bool()> CanCheckDisk;
    // Shows what a look at the disk started by a watched file changed.
    std::function<void(const QString&)> OnDiskStatus;

    TkorSystemPar SystemPar;
    TUserPar UserPar;
    TThemes Themes;
    TStdTree Tree;
    TListFile ListFile;
    TStdListen Listen;
    TRechte Rechte;
    TKorSettings Settings;
    // The files of the shown lists: a change looks at the disk.
    TFileWatch DiskWatch;
    // The launcher, created during the start-up once the user is known.
    std::unique_ptr<TPgmExtern> PgmExtern;
    // Settings applied while the program runs, announced to the parts that follow them.
    TSettingsApply Apply{UserPar, Themes};

private:
    void CreateFirstRights();
    // Watches the files of the lists shown now.
    void WatchLists();
    bool RechteChanged();
    void ListCheckedChanged(int) override { WatchLists(); }
    void ListCaptionChanged(int) override { WatchLists(); }

    TServices FServices;
    TThemeDecision FTheme;
    bool FFreshInstallation = false;
    TFileStamp FRechteVersion; // Rechte.INI as the rights were last read
    bool FCheckingDisk = false;
};
