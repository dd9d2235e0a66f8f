#include "main/KorSession.h"

#include "services/DarkMode.h"
#include "services/IconService.h"
#include "services/PlatformServices.h"
#include "services/UiServices.h"
#include "tree/DirectoryFill.h"
#include "util/TextFile.h"

#include <QFileInfo>

TkorSession::TkorSession(const TServices& services)
    : Tree(SystemPar, UserPar, services.Platform, services.Icons), ListFile(Tree, services.Associations),
      Listen(Tree, ListFile, services.Ui), Rechte(SystemPar, UserPar, Listen, services.Ui),
      Settings(SystemPar, UserPar), FServices(services) {
    Settings.BindTree(Tree);
    Tree.OnFillDirectory = [this](TTreeNode* node) {
        TDirectoryFill(Tree, FServices.Ui).FillDirectory(node);
    };
    Settings.Hooks.ListenShow = [this] {
        QList<TListShow> shows;
        for (int i = 0; i < Listen.Count(); ++i)
            shows.append({Listen.Entry(i)->Caption(), Listen.Entry(i)->Checked()});
        return shows;
    };
}

TkorSession::~TkorSession() {
    Close();
}

void TkorSession::StartUp(const TProgramLocation& location, TSettingsStartupHooks hooks) {
    // A standard user directory that does not exist yet is a new installation: nobody can
    // have rights in it, so its first user becomes its administrator. (A System.INI that
    // points elsewhere makes the standard directory unused.)
    FFreshInstallation = !QFileInfo::exists(location.DefaultUserDir + QStringLiteral("Ini"));

    const auto createLauncher = hooks.CreateLauncher;
    hooks.CreateLauncher = [this, createLauncher] {
        if (FServices.Starter) {
            PgmExtern = std::make_unique<TPgmExtern>(SystemPar.VarFileNameIni, SystemPar.GetKorDrive(),
                                                     TkorSystemPar::GetStrMyDrive(), SystemPar, FServices.Ui,
                                                     *FServices.Starter, FServices.Associations,
                                                     FServices.Platform, FServices.Network);
            // Every pass over the settings file ends with the launcher's table.
            Settings.Hooks.ExternalPrograms = [this](TQZIniFile& ini) { PgmExtern->WriteTable(ini); };
            Apply.SetLauncher(PgmExtern.get());
        }
        if (createLauncher)
            createLauncher();
    };
    const auto applyAppearance = hooks.ApplyAppearance;
    hooks.ApplyAppearance = [this, applyAppearance] {
        UserPar.FDarstellung = Themes.CheckTheme(UserPar.FDarstellung);
        SetDarstellung();
        if (applyAppearance)
            applyAppearance();
    };
    const auto windowLists = hooks.LoadRightsAndLists;
    hooks.LoadRightsAndLists = [this, windowLists] {
        if (FFreshInstallation && SystemPar.VarUseStandardPfad && !SystemPar.VarAbort)
            CreateFirstRights();
        Rechte.InitUserRights();
        Tree.Sort();
        if (windowLists)
            windowLists();
    };
    RunSettingsStartup(location, FServices.Ui, FServices.Platform, Settings, hooks);
}

const TThemeDecision& TkorSession::SetDarstellung() {
    if (FServices.DarkMode)
        FTheme = Themes.SetDarstellung(UserPar, *FServices.DarkMode);
    return FTheme;
}

void TkorSession::CreateFirstRights() {
    const QString file = SystemPar.VarFileNameRechteIni;
    if (QFileInfo::exists(file))
        return;
    const QStringList lines{QStringLiteral("[") + TkorSystemPar::GetStrAdminRechte() + u']',
                            u'\\' + SystemPar.VarUser + QStringLiteral("=1")};
    TextFile::WriteLines(file, lines, nullptr);
}

bool TkorSession::SaveLists() {
    return Listen.SaveModifiedLists();
}

bool TkorSession::CloseQuery() {
    if (!Listen.SaveModifiedLists())
        return false;
    Settings.SaveOnShutdown(SystemPar.FDlgMeldung());
    return true;
}

QStringList TkorSession::CloseUnattended() {
    const QStringList rescued = Listen.SaveModifiedListsUnattended();
    Settings.SaveOnShutdown(SystemPar.FDlgMeldung());
    return rescued;
}

void TkorSession::Close() {
    Tree.Tree().Clear();
}
