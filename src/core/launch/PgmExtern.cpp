#include "launch/PgmExtern.h"

#include "entries/ExpandPath.h"
#include "launch/ShellWords.h"
#include "services/PlatformServices.h"
#include "services/UiServices.h"
#include "settings/KorSystemPar.h"
#include "settings/QZIniFile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString SectionPrefix = QStringLiteral("Externe-Programme_");

bool IsFile(const QString& path) {
    const QFileInfo fi(path);
    return !path.isEmpty() && fi.exists() && !fi.isDir();
}

bool IsDir(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString Absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// The working directory a program gets when none is given: its own folder ("/" for a program
// in the root); empty for a bare name.
QString FolderOf(const QString& file) {
    const qsizetype slash = file.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : file.left(slash);
}

} // namespace

TPgmExtern::TPgmExtern(const QString& IniFile, const QString& pathUSB, const QString& strUSB,
                       const TkorSystemPar& korSystemPar, IUiServices& ui, IProcessStarter& starter,
                       const IAssociationLookup& associations, const IPlatformServices& platform,
                       const TNetworkConnection& network)
    : TNetworkConnection(network), FileName(IniFile), FpathUSB(pathUSB), FstrUSB(strUSB), DlgMeldung(ui),
      korSystemPar(korSystemPar), FUi(ui), FStarter(starter), FAssociations(associations),
      FPlatform(platform) {
    DlgMeldung.SetTitle(korSystemPar.FPgmExternalName);
    LoadTable();
}

void TPgmExtern::LoadTable() {
    FDesktopApps = {FStarter.DesktopApplication(TDesktopRole::TextEditor),
                    FStarter.DesktopApplication(TDesktopRole::FileManager),
                    FStarter.DesktopApplication(TDesktopRole::Terminal)};
    FPgmDefault[0] = RecordOf(QStringLiteral("EDITOR"), FDesktopApps[0]);
    FPgmDefault[1] = RecordOf(QStringLiteral("DATEIMANAGER"), FDesktopApps[1]);
    FPgmDefault[2] = RecordOf(QStringLiteral("COMMAND"), FDesktopApps[2]);
    FSettingsApp = FStarter.DesktopApplication(TDesktopRole::Settings);

    const TQZIniFile ini(FileName, false);
    for (size_t i = 0; i < FPgm.size(); ++i) {
        TPgmExternArt& slot = FPgm[i];
        slot = TPgmExternArt{};
        slot.Art = FPgmDefault[i].Art;
        const QString section = SectionPrefix + slot.Art;
        slot.Pfad = ini.ReadString(section, QStringLiteral("Pfad"), QString());
        if (slot.Pfad.isEmpty()) {
            slot = FPgmDefault[i];
            continue;
        }
        slot.Name = ini.ReadString(section, QStringLiteral("Name"), QString());
        slot.Praefix = ini.ReadString(section, QStringLiteral("Praefix"), QString());
        slot.Suffix = ini.ReadString(section, QStringLiteral("Suffix"), QString());
    }
}

TPgmExternArt& TPgmExtern::Pgm(int Welches) {
    return FPgm.at(static_cast<size_t>(Welches - 1));
}

const TPgmExternArt& TPgmExtern::Pgm(int Welches) const {
    return FPgm.at(static_cast<size_t>(Welches - 1));
}

const TPgmExternArt& TPgmExtern::PgmDefault(int Welches) const {
    return FPgmDefault.at(static_cast<size_t>(Welches - 1));
}

namespace {

bool IsDesktopDefault(const TPgmExternArt& active, const TPgmExternArt& standard) {
    return !standard.Pfad.isEmpty() && active.Pfad == standard.Pfad && active.Praefix == standard.Praefix &&
           active.Suffix == standard.Suffix;
}

} // namespace

bool TPgmExtern::SpezExplorerSelect() const {
    return IsDesktopDefault(Pgm(DateiManager), PgmDefault(DateiManager));
}

bool TPgmExtern::SpezTerminal() const {
    return IsDesktopDefault(Pgm(Command), PgmDefault(Command));
}

namespace {

// Text for inside double quotes.
QString EscapeInDoubleQuotes(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\' || c == u'$' || c == u'`')
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

TPgmExternArt TPgmExtern::RecordOf(const QString& Art, const TDesktopApp& app) {
    TPgmExternArt r;
    r.Art = Art;
    if (app.IsEmpty())
        return r;
    r.Pfad = app.Program;
    r.Name = app.Name.isEmpty() ? QFileInfo(app.Program).fileName() : app.Name;
    if (app.ArgsBefore.isEmpty() && app.ArgsAfter.isEmpty() && app.FilePrefix.isEmpty() &&
        app.FileSuffix.isEmpty())
        return r;
    // The file goes between double quotes rather than between blanks: the settings file
    // does not keep blanks at the ends of a value.
    if (!app.ArgsBefore.isEmpty())
        r.Praefix = ShellWords::Join(app.ArgsBefore) + u' ';
    r.Praefix += u'"' + EscapeInDoubleQuotes(app.FilePrefix);
    r.Suffix = EscapeInDoubleQuotes(app.FileSuffix) + u'"';
    if (!app.ArgsAfter.isEmpty())
        r.Suffix += u' ' + ShellWords::Join(app.ArgsAfter);
    return r;
}

QStringList TPgmExtern::SlotArguments(const TPgmExternArt& slot, const QString& target,
                                      const QString& extra) {
    return ShellWords::Split(slot.Praefix, target, slot.Suffix + extra);
}

QStringList TPgmExtern::ParamArguments(const QString& Params) {
    if (Params.isEmpty())
        return {};
    // A file name is one argument whatever it contains.
    if (!Params.startsWith(u'"') && IsFile(Params))
        return {Params};
    return ShellWords::Split(Params);
}

QString TPgmExtern::ExtractFilePath(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString TPgmExtern::ExtractFileExt(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > path.lastIndexOf(u'/') ? path.mid(dot) : QString();
}

bool TPgmExtern::IsInternetAddress(const QString& target) {
    // A one-letter scheme would be a Windows drive ("C:").
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch() || target.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

QString TPgmExtern::RemoveSelect(const QString& Praefix) {
    QString p = Praefix;
    return p.remove(QStringLiteral("/SELECT,"), Qt::CaseInsensitive);
}

bool TPgmExtern::StartFile(const QString& FileIn, const QStringList& Params, const QString& Dir, int,
                           bool RunAs) {
    const QString File = ExpandPath(FileIn, FpathUSB, FstrUSB);
    if (File.isEmpty())
        return false;
    const QString dir = Dir.isEmpty() ? FolderOf(File) : Dir;
    if (IsFile(File)) {
        const QString file = Absolute(File);
        const bool program = FPlatform.IsProgramFile(file);
        if (RunAs) {
            if (program)
                return FStarter.StartElevated(file, Params, dir);
            // A document runs elevated in the program that opens it.
            const TDesktopApp app = FStarter.DefaultApplication(file);
            return !app.IsEmpty() && FStarter.StartElevated(app.Program, app.Arguments(file), dir);
        }
        if (program)
            return FStarter.Start(file, Params, dir);
        return FStarter.OpenDefault(file);
    }
    if (IsDir(File))
        return FStarter.OpenDefault(Absolute(File));
    if (IsInternetAddress(File)) {
        const bool www = File.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
        return FStarter.OpenDefault(www ? QStringLiteral("http://") + File : File);
    }
    // A program name searched on PATH, or a path that does not exist (the start fails).
    return FStarter.Start(File, Params, dir);
}

bool TPgmExtern::Start(int Welches, const QString& ADateiName, const QString& Par, const QString& Pfad,
                       int ShowCommand, bool RunAs) {
    // A stored network path only exists here under its mount point.
    const QString Target = SetLocalPath(ExpandPath(ADateiName, FpathUSB, FstrUSB));
    if (Welches == 0 && IsDir(Target))
        Welches = DateiManager;
    if (Welches >= Editor && Welches <= Command && Pgm(Welches).Pfad.isEmpty()) {
        DlgMeldung.StandardMeldung(
            51,
            QStringLiteral(
                "In den Programmeinstellungen kann festgelegt werden, welches Programm genutzt werden soll."),
            QStringLiteral("Kein ") + Pgm(Welches).Art + QStringLiteral(" definiert!"));
        return false;
    }
    switch (Welches) {
    case 0:
        return StartTarget(Target, Par, Pfad, ShowCommand, RunAs);
    case Editor:
        return StartEditor(Target);
    case DateiManager:
        return StartFileManager(Target, ShowCommand, RunAs);
    case Command:
        return StartCommand(Target, Par, ShowCommand, RunAs);
    default:
        return false;
    }
}

bool TPgmExtern::StartDesktopApp(const TDesktopApp& app, const QString& file, bool RunAs) {
    if (app.IsEmpty())
        return false;
    if (RunAs)
        return FStarter.StartElevated(app.Program, app.Arguments(file), QString());
    return FStarter.StartApplication(app, file, QString());
}

bool TPgmExtern::StartEditor(const QString& Target) {
    // Always a normal window and never elevated, whatever the caller asked. The desktop's own
    // editor starts as the desktop starts it.
    if (IsDesktopDefault(Pgm(Editor), PgmDefault(Editor)))
        return StartDesktopApp(FDesktopApps[0], Target, false);
    return StartFile(Pgm(Editor).Pfad, SlotArguments(Pgm(Editor), Target), QString(), 1, false);
}

bool TPgmExtern::OpenFolderInSlot(const QString& folder, int ShowCommand, bool RunAs) {
    if (IsDesktopDefault(Pgm(DateiManager), PgmDefault(DateiManager)))
        return StartDesktopApp(FDesktopApps[1], folder, RunAs);
    TPgmExternArt slot = Pgm(DateiManager);
    slot.Praefix = RemoveSelect(slot.Praefix);
    return StartFile(slot.Pfad, SlotArguments(slot, folder), QString(), ShowCommand, RunAs);
}

bool TPgmExtern::StartFileManager(const QString& Target, int ShowCommand, bool RunAs) {
    if (SpezExplorerSelect()) {
        // The desktop's file manager shows a file selected in its folder through its service;
        // without the service the folder opens in the file manager program.
        const bool item = IsFile(Target);
        const QString folder = item || IsDir(Target) ? Target : ExtractFilePath(Target);
        if (QFileInfo(folder).isAbsolute()) {
            const TShowResult r =
                item ? FStarter.ShowItems({Absolute(Target)}) : FStarter.ShowFolders({folder});
            if (r != TShowResult::NoService)
                return r == TShowResult::Shown;
        }
        return OpenFolderInSlot(item ? ExtractFilePath(Target) : folder, ShowCommand, RunAs);
    }
    if (!IsFile(Target))
        return OpenFolderInSlot(ExtractFilePath(Target), ShowCommand, RunAs);
    if (IsDesktopDefault(Pgm(DateiManager), PgmDefault(DateiManager)))
        return StartDesktopApp(FDesktopApps[1], Target, RunAs);
    return StartFile(Pgm(DateiManager).Pfad, SlotArguments(Pgm(DateiManager), Target), QString(), ShowCommand,
                     RunAs);
}

bool TPgmExtern::StartCommand(QString Target, const QString& Par, int ShowCommand, bool RunAs) {
    if (!IsDir(Target)) // a file, or a path that does not exist: its folder
        Target = ExtractFilePath(Target);
    const TPgmExternArt& slot = Pgm(Command);
    // The shell starts in the folder; a configured program also gets it as its argument.
    const QString dir = IsDir(Target) ? Target : QString();
    QStringList args;
    if (SpezTerminal()) {
        args = ShellWords::Split(slot.Praefix, QString(), slot.Suffix);
        args.append(ShellWords::Split(Par));
    } else {
        args = SlotArguments(slot, Target, Par.isEmpty() ? QString() : u' ' + Par);
    }
    return StartFile(slot.Pfad, args, dir, ShowCommand, RunAs);
}

bool TPgmExtern::StartTarget(const QString& Target, const QString& Par, const QString& Pfad, int ShowCommand,
                             bool RunAs) {
    if (StartFile(Target, ParamArguments(Par), Pfad, ShowCommand, RunAs))
        return true;
    // Callers test existence beforehand and report a missing file themselves.
    if (!IsFile(Target))
        return false;
    const QString file = Absolute(Target);
    const QString ext = ExtractFileExt(file);
    if (ext.size() <= 4) {
        const TDesktopApp app = FStarter.DefaultApplication(file);
        if (!app.IsEmpty())
            return StartDesktopApp(app, file, RunAs);
    }
    if (ext.size() > 1) {
        QString fullCommand;
        QString paramsOnly;
        const QString program = FAssociations.GetAssociatedProgram(ext.mid(1), fullCommand, paramsOnly);
        if (!program.isEmpty())
            return StartFile(program, {file}, QString(), ShowCommand, RunAs);
    }
    return OpenWith(file);
}

bool TPgmExtern::OpenWith(const QString& ADateiname) {
    const QString file = Absolute(ADateiname);
    TDesktopApp chosen;
    if (!FUi.ChooseApplication(file, FStarter.Applications(file), chosen) || chosen.IsEmpty())
        return false;
    return FStarter.StartApplication(chosen, file, FolderOf(file));
}

bool TPgmExtern::StartSpezialFolder(int AFolder) {
    const TDesktopApp app = GetSpezialFolder(AFolder);
    return !app.IsEmpty() && FStarter.StartApplication(app, QString(), QString());
}

TDesktopApp TPgmExtern::GetSpezialFolder(int AFolder) const {
    return AFolder == CSIDL_CONTROLS ? FSettingsApp : TDesktopApp{};
}

bool TPgmExtern::SaveFile() {
    if (FileName.isEmpty() || !QFileInfo(QFileInfo(FileName).absolutePath()).isDir())
        return false;
    TQZIniFile ini(FileName, true);
    // An existing file that could not be read would lose everything else it holds.
    if (ini.ReadFailed()) {
        ini.Schreiben = false;
        return false;
    }
    WriteTable(ini);
    return ini.UpdateFile();
}

void TPgmExtern::WriteTable(TQZIniFile& ini) const {
    for (const TPgmExternArt& slot : FPgm) {
        const QString section = SectionPrefix + slot.Art;
        ini.WriteString(section, QStringLiteral("Pfad"), slot.Pfad);
        ini.WriteString(section, QStringLiteral("Name"), slot.Name);
        ini.WriteString(section, QStringLiteral("Praefix"), slot.Praefix);
        ini.WriteString(section, QStringLiteral("Suffix"), slot.Suffix);
    }
}
