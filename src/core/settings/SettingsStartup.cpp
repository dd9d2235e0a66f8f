/*
 * Runs the start-up's settings reads against one TKorSettings and fills its system and user
 * parameters step by step, with the caller's hooks running between the reads. A message dialog
 * titled with the program's external name reports a missing user folder before the system
 * parameters exist. The image size is read once and goes to the hook, the system parameters and
 * the user parameters alike. Errors of the read pass are returned in the result, not shown here.
 */
#include "settings/SettingsStartup.h"

#include "dialogs/DlgMeldungen.h"
#include "services/PlatformServices.h"
#include "settings/KorSystemPar.h"
#include "settings/Rechte.h"
#include "settings/UserPar.h"

TSettingsStartupResult RunSettingsStartup(const TProgramLocation& location, IUiServices& ui,
                                          const IPlatformServices& platform, TKorSettings& settings,
                                          const TSettingsStartupHooks& hooks) {
    TkorSystemPar& sp = settings.SystemPar();
    TUserPar& up = settings.UserPar();
    TSettingsStartupResult result;

    // The system parameters do not exist yet; their dialogs would carry the same title.
    TDlgMeldungen dlg(ui);
    dlg.SetTitle(sp.FPgmExternalName);
    result.UserDirectory = SystemIni::ReadUserDirectory(location.SysIniFile(), location.DefaultUserDir, dlg);

    result.ImageSize = SystemIni::ReadImageSize(result.UserDirectory.Path, platform.LoginName());
    if (hooks.SetImageSize)
        hooks.SetImageSize(result.ImageSize);

    // The flag and the image size are assigned after Create, so the system parameters hold what
    // System.INI and the login's file said.
    sp.Create(location, result.UserDirectory.Path, ui, platform);
    sp.VarUseStandardPfad = result.UserDirectory.UseStandardPfad;
    sp.FImageSize = result.ImageSize;

    TRechte::ReadAlias(sp);

    if (hooks.CreateLauncher)
        hooks.CreateLauncher();

    up.FImageSize = result.ImageSize;

    up.FDarstellung = SystemIni::ReadDarstellung(sp.VarFileNameIni);
    if (hooks.ApplyAppearance)
        hooks.ApplyAppearance();

    if (hooks.LoadRightsAndLists)
        hooks.LoadRightsAndLists();

    result.Settings = settings.ReadWriteSettings(false);

    // Example: FHotKey 0x00020041 passes shortcut 0x0041 with active true, and FHotKey 0 passes 0
    // with active false.
    if (hooks.ApplyHotKey)
        hooks.ApplyHotKey(up.FHotKey & 0xFFFF, up.FHotKey != 0);
    return result;
}
