#include "commands/EntryExecution.h"

#include "commands/ContextMenuRules.h"
#include "entries/ExpandPath.h"
#include "entries/StdEntry.h"
#include "launch/PgmExtern.h"
#include "services/PlatformServices.h"
#include "settings/KorSystemPar.h"
#include "tree/DirectoryFill.h"
#include "tree/NodeTree.h"
#include "tree/StdTree.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsExistingFile(const QString& path) {
    const QFileInfo fi(path);
    return !path.isEmpty() && fi.exists() && !fi.isDir();
}

bool IsExistingDir(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void Toggle(TTreeNode* node) {
    if (node && node->HasChildren())
        node->Tree()->SetExpanded(node, !node->Expanded());
}

} // namespace

TEntryExecution::TEntryExecution(TPgmExtern& launcher, IUiServices& ui, const TkorSystemPar& systemPar,
                                 const IPlatformServices& platform)
    : SetCurrentDir([](const QString& dir) { return QDir::setCurrent(dir); }), FLauncher(launcher),
      FSystemPar(systemPar), FPlatform(platform), FDlg(ui) {
    FDlg.SetTitle(systemPar.FPgmExternalName);
}

QString TEntryExecution::FileOf(const TStdEntry& e) const {
    if (e.Art() == artProgramm && e.Path().isEmpty())
        return e.Name().contains(u'/') ? e.Name() : FPlatform.FindProgram(e.Name());
    // A linked program without folder came from a bare command name, which the launcher
    // finds on PATH.
    if (e.Art() == artVerknuepftesProgramm && e.Path().isEmpty())
        return e.Name();
    return e.RealPathAndName();
}

bool TEntryExecution::IsExecutable(const TStdEntry& e) const {
    if (TContextMenuRules::HasExeExtension(e))
        return true;
    const QString file = FileOf(e);
    return e.IsFile() && IsExistingFile(file) && FPlatform.IsProgramFile(QFileInfo(file).absoluteFilePath());
}

QString TEntryExecution::ProgramStart(const TStdEntry& e, QString* dir) {
    const TDataSpezEXE* exe = e.IsProgram() ? e.Exe() : nullptr;
    if (!exe)
        return {};
    if (!exe->FStartPfad.isEmpty()) {
        const QString folder =
            ExpandPath(exe->FStartPfad, FSystemPar.GetKorDrive(), TkorSystemPar::GetStrMyDrive());
        if (SetCurrentDir)
            SetCurrentDir(folder);
        if (dir)
            *dir = folder;
    }
    return exe->FStartPar;
}

bool TEntryExecution::Execute(TStdEntry& e) {
    QString dir;
    const QString par = ProgramStart(e, &dir);
    switch (e.Art()) {
    case artDatei:
    case artDateiImVerzeichnis: {
        const QString file = e.RealPathAndName();
        return IsExistingFile(file) && FLauncher.Start(0, file, {}, {}, 1, false);
    }
    case artVerknuepftesProgramm: {
        bool ok = e.Path().isEmpty();
        const QString file = FileOf(e);
        if (!ok) {
            ok = IsExistingFile(file);
            if (!ok)
                FDlg.StandardMeldung(4, file);
        }
        if (ok && !e.Name().isEmpty())
            return FLauncher.Start(0, file, par, {}, 1, false);
        FDlg.StandardMeldung(10, e.SpezString());
        return false;
    }
    case artProgramm: {
        const QString program = FileOf(e);
        if (IsExistingFile(program))
            return FLauncher.Start(0, program, par, dir, 1, false);
        FDlg.StandardMeldung(4, program);
        return false;
    }
    case artPowershell:
    case artDateimanager: {
        const QString folder = e.RealPath();
        if (IsExistingDir(folder))
            return FLauncher.Start(e.Art() == artPowershell ? TPgmExtern::Command : TPgmExtern::DateiManager,
                                   folder, {}, {}, 1, false);
        FDlg.StandardMeldung(5, folder);
        return false;
    }
    case artInternetlink: {
        QString address = e.Name();
        const qsizetype at = address.indexOf(QLatin1String("###"));
        if (at >= 0) {
            const QString caption = e.Path().isEmpty() ? TDlgMeldungen::InternetLinkCaption() : e.Path();
            QString value;
            if (FDlg.InputValue(caption, value) == DlgResult::Ok)
                address.replace(at, 3, value);
            else
                address.clear();
        }
        return !address.isEmpty() && FLauncher.Start(0, address, {}, {}, 1, false);
    }
    case artSpezialVerzeichnis:
        return FLauncher.StartSpezialFolder(TPgmExtern::CSIDL_CONTROLS);
    case artGruppe:
    case artListe:
        if (!e.Node() || !e.Node()->HasChildren())
            return false;
        Toggle(e.Node());
        return true;
    default:
        return false;
    }
}

void TEntryExecution::RunAs(TStdEntry& e) {
    const QString par = ProgramStart(e, nullptr);
    FLauncher.Start(0, FileOf(e), par, {}, 1, true);
}

void TEntryExecution::Missing(int art, const QString& value, bool refresh, TStdEntry& e) {
    FDlg.StandardMeldung(art, value, {}, refresh ? TDirectoryFill::RefreshNotice() : QString());
    if (refresh && Refresh)
        Refresh(e.Node()); // last: the refresh may delete the entry
}

void TEntryExecution::OpenFile(TStdEntry& e) {
    const QString file = e.RealPathAndName();
    if (IsExistingFile(file)) {
        FLauncher.Start(0, file, {}, {}, 1, false);
        return;
    }
    if (e.Art() != artDateiImVerzeichnis)
        Missing(4, file, false, e);
    else if (IsExistingDir(e.RealPath()))
        Missing(4, file, true, e);
    else
        Missing(5, e.RealPath(), false, e);
}

void TEntryExecution::OpenWith(TStdEntry& e) {
    if (IsExecutable(e) || e.Art() == artPowershell || e.Art() == artDateimanager)
        return;
    FLauncher.OpenWith(e.RealPathAndName());
}

void TEntryExecution::OpenHere(TStdEntry& e, int Welches) {
    if (!e.HasPath())
        return;
    const QString folder = e.RealPath();
    if (!IsExistingDir(folder)) {
        Missing(5, e.Path(), true, e);
        return;
    }
    if (Welches == TPgmExtern::DateiManager)
        FLauncher.Start(Welches, FileOf(e), {}, {}, 1, false);
    else
        FLauncher.Start(Welches, folder, {}, {}, 1, false);
}

void TEntryExecution::OpenInEditor(TStdEntry& e) {
    if (!e.IsFile())
        return;
    const QString file = FileOf(e);
    if (IsExistingFile(file))
        FLauncher.Start(TPgmExtern::Editor, file, {}, {}, 1, false);
    else
        Missing(4, file, e.Art() == artDateiImVerzeichnis, e);
}
