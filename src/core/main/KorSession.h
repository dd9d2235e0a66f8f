#pragma once

#include "entries/ListFile.h"
#include "entries/StdListen.h"
#include "launch/NetworkConnection.h"
#include "launch/PgmExtern.h"
#include "settings/KorSystemPar.h"
#include "settings/Rechte.h"
#include "settings/Settings.h"
#include "settings/SettingsStartup.h"
#include "settings/Themes.h"
#include "settings/UserOptions.h"
#include "settings/UserPar.h"
#include "tree/StdTree.h"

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
class TkorSession {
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

    // "Listen speichern": the modified lists, with the question unless saving is automatic.
    bool SaveLists();
    // The close query: false when a list could not be saved or the user cancelled; otherwise
    // the settings are written (their failures are shown, closing goes on).
    bool CloseQuery();
    // The close when nobody is there to answer (the session ends, the process is told to
    // stop): every modified list is saved without asking, a list that cannot be saved goes to
    // a rescue copy, and the settings are written. Returns the rescue copies.
    QStringList CloseUnattended();
    // Releases the tree; the session is not used afterwards.
    void Close();

    TkorSystemPar SystemPar;
    TUserPar UserPar;
    TThemes Themes;
    TStdTree Tree;
    TListFile ListFile;
    TStdListen Listen;
    TRechte Rechte;
    TKorSettings Settings;
    // The launcher, created during the start-up once the user is known.
    std::unique_ptr<TPgmExtern> PgmExtern;
    // Settings applied while the program runs, announced to the parts that follow them.
    TSettingsApply Apply{UserPar, Themes};

private:
    void CreateFirstRights();

    TServices FServices;
    TThemeDecision FTheme;
    bool FFreshInstallation = false;
};
