#pragma once

#include "settings/Settings.h"
#include "settings/SystemIni.h"

#include <functional>

class IPlatformServices;
class IUiServices;
struct TProgramLocation;

// The parts of the start-up that sit between the settings reads. Each runs once, at its place.
struct TSettingsStartupHooks {
    // The image lists take their size (16 or 24) before any icon is loaded.
    std::function<void(int imageSize)> SetImageSize;
    // The launcher is created; it reads the external-program table of `VarFileNameIni`.
    std::function<void()> CreateLauncher;
    // The appearance of `FDarstellung` is applied.
    std::function<void()> ApplyAppearance;
    // Rights and lists (the rights scan reads "ListenShow"), the sort of the tree and the
    // favourites toolbar, everything the read pass restores into.
    std::function<void()> LoadRightsAndLists;
    // The global hot key: the low 16 bits of `FHotKey`, active when `FHotKey` is not 0.
    std::function<void(int shortcut, bool active)> ApplyHotKey;
};

struct TSettingsStartupResult {
    TUserDirectory UserDirectory;
    int ImageSize = 16;
    TSettingsResult Settings; // of the read pass
};

// Every settings read of the start-up, in this order:
//  1. System.INI: the user directory (standard message 5 when a chosen folder is missing);
//  2. "ImageSize" from the login name's settings file -> hooks.SetImageSize;
//  3. the system parameters with that user directory (installation check), and
//     `VarUseStandardPfad` as System.INI says;
//  4. the alias from Rechte.INI switches the user;
//  5. hooks.CreateLauncher;
//  6. the user settings get the image size;
//  7. "Darstellung" into `FDarstellung` -> hooks.ApplyAppearance;
//  8. hooks.LoadRightsAndLists;
//  9. the read pass of `settings` (window, options, search history, last selection, ...);
// 10. hooks.ApplyHotKey.
// An incomplete installation (`VarAbort`) does not stop the sequence; the main window closes
// when it is first shown.
TSettingsStartupResult RunSettingsStartup(const TProgramLocation& location, IUiServices& ui,
                                          const IPlatformServices& platform, TKorSettings& settings,
                                          const TSettingsStartupHooks& hooks);
