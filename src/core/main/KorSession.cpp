/*
 * Builds the session's parts from the given services and wires them together. The tree fills
 * folders through TDirectoryFill, list changes re-aim the file watch, and a settled file change
 * runs a disk check whose text goes to OnDiskStatus. StartUp wraps the window's start-up hooks so
 * that the session's own step runs before each of them. CheckDisk, SaveLists and the close paths
 * keep lists and rights in step with the files on disk.
 */
#include "main/KorSession.h"

#include "entries/StdEntry.h"
#include "services/DarkMode.h"
#include "services/IconService.h"
#include "services/PlatformServices.h"
#include "services/UiServices.h"
#include "tree/DirectoryFill.h"
#include "util/DiskVersion.h"
#include "util/TextFile.h"

#include <QScopedValueRollback>

#include <QFileInfo>

TkorSession::TkorSession(const TServices& services)
    : Tree(SystemPar, UserPar, services.Platform, services.Icons), ListFile(Tree, services.Associations),
      Listen(Tree, ListFile, services.Ui), Rechte(SystemPar, UserPar, Listen, services.Ui),
      Settings(SystemPar, UserPar), FServices(services) {
    Settings.BindTree(Tree);
    Tree.OnFillDirectory = [this](TTreeNode* node) {
        TDirectoryFill(Tree, FServices.Ui).FillDirectory(node);
    };
    Listen.AddObserver(this);
    DiskWatch.CanRun = [this] { return !CanCheckDisk || CanCheckDisk(); };
    // A watched change rereads changed lists only (false: no rights), and only a non-empty status
    // is shown.
    DiskWatch.OnChanged = [this] {
        const QString text = CheckDisk(false);
        if (!text.isEmpty() && OnDiskStatus)
            OnDiskStatus(text);
    };
    // Settings gets the caption and checked state of each list, in Listen's order.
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

    // Each hook is copied before it is replaced, so the wrapper can still call the window's
    // version after the session's own step.
    const auto createLauncher = hooks.CreateLauncher;
    hooks.CreateLauncher = [this, createLauncher] {
        // Without a process starter no TPgmExtern is created here and ExternalPrograms stays
        // unset.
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
        // The stored appearance passes through Themes.CheckTheme before the look is decided from
        // it.
        UserPar.FDarstellung = Themes.CheckTheme(UserPar.FDarstellung);
        SetDarstellung();
        if (applyAppearance)
            applyAppearance();
    };
    const auto windowLists = hooks.LoadRightsAndLists;
    hooks.LoadRightsAndLists = [this, windowLists] {
        // CreateFirstRights itself also skips an existing rights file, so an existing file is
        // never overwritten.
        if (FFreshInstallation && SystemPar.VarUseStandardPfad && !SystemPar.VarAbort)
            CreateFirstRights();
        // Taken before reading: a change made meanwhile is found at the next look.
        FRechteVersion = DiskVersion::VersionOf(SystemPar.VarFileNameRechteIni);
        Rechte.InitUserRights();
        Tree.Sort();
        if (windowLists)
            windowLists();
    };
    // The watch starts only after the start-up, so the lists loaded during it are the ones
    // watched.
    RunSettingsStartup(location, FServices.Ui, FServices.Platform, Settings, hooks);
    WatchLists();
}

const TThemeDecision& TkorSession::SetDarstellung() {
    // Without a dark-mode service, FTheme keeps its previous decision.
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
    if (const QString text = CheckDisk(false); !text.isEmpty() && OnDiskStatus)
        OnDiskStatus(text);
    return Listen.SaveModifiedLists();
}

QString TkorSession::CheckDisk(bool withRights) {
    // A look already running yields an empty text instead of nesting. The rollback clears the flag
    // on every exit.
    if (FCheckingDisk)
        return {};
    const QScopedValueRollback checking(FCheckingDisk, true);
    QStringList texts;
    // RechteChanged also records the new version, so one change is reported only once.
    if (withRights && RechteChanged()) {
        Rechte.ReloadRechte();
        texts.append(QStringLiteral("Die Rechte wurden neu eingelesen"));
    }
    // With changed rights and two reloaded lists, three texts are joined by ", ".
    for (const QString& name : Listen.ReloadChangedLists())
        texts.append(TStdListen::ReloadedText(name));
    // The watch is renewed after every look, since a file saved by rename has lost its watch.
    WatchLists();
    return texts.join(QStringLiteral(", "));
}

void TkorSession::ReloadRechte() {
    // As in start-up, the version is taken before rereading, so a write made meanwhile is caught
    // at the next look.
    FRechteVersion = DiskVersion::VersionOf(SystemPar.VarFileNameRechteIni);
    Rechte.ReloadRechte();
    WatchLists();
}

bool TkorSession::RechteChanged() {
    const QString file = SystemPar.VarFileNameRechteIni;
    // No rights file name means there is nothing to compare.
    if (file.isEmpty() || !DiskVersion::Changed(file, FRechteVersion))
        return false;
    FRechteVersion = DiskVersion::VersionOf(file);
    return true;
}

void TkorSession::WatchLists() {
    QStringList files;
    const TNodeTree& tree = Tree.Tree();
    // Only top-level entries that are lists are watched, by their real path.
    for (int k = 0; k < tree.TopLevelCount(); ++k)
        if (const TStdEntry* e = tree.TopLevel(k)->Entry(); e && e->Liste())
            files.append(e->RealPathAndName());
    DiskWatch.Watch(files);
}

bool TkorSession::CloseQuery() {
    // A list not saved, by failure or cancel, stops the close before the settings are written.
    if (!Listen.SaveModifiedLists())
        return false;
    Settings.SaveOnShutdown(SystemPar.FDlgMeldung());
    return true;
}

QStringList TkorSession::CloseUnattended() {
    // Settings are written even when some lists went to rescue copies.
    const QStringList rescued = Listen.SaveModifiedListsUnattended();
    Settings.SaveOnShutdown(SystemPar.FDlgMeldung());
    return rescued;
}

void TkorSession::Close() {
    // Detaches from Listen and empties the watch before clearing the tree; the destructor runs
    // this too.
    Listen.RemoveObserver(this);
    DiskWatch.Watch({});
    Tree.Tree().Clear();
}
