#include "LauncherFixture.h"

#include <QFile>

QStringList TRecordingStarter::Kinds() const {
    QStringList k;
    for (const TCall& c : Calls)
        k << c.Kind;
    return k;
}

QStringList TRecordingStarter::Log() const {
    QStringList log;
    for (const TCall& c : Calls) {
        QStringList parts{c.Kind};
        if (!c.Program.isEmpty())
            parts << c.Program;
        log << (parts + c.Args).join(u' ');
    }
    return log;
}

bool TRecordingStarter::Start(const QString& program, const QStringList& arguments, const QString& dir) {
    Calls.append({QStringLiteral("Start"), program, arguments, dir});
    return StartResult;
}

bool TRecordingStarter::StartApplication(const TDesktopApp& app, const QString& file, const QString& dir) {
    if (app.Id.isEmpty())
        return Start(app.Program, app.Arguments(file), dir);
    Calls.append({QStringLiteral("StartApplication"), app.Id,
                  file.isEmpty() ? QStringList() : QStringList{file}, dir});
    return StartResult;
}

bool TRecordingStarter::StartElevated(const QString& program, const QStringList& arguments,
                                      const QString& dir) {
    Calls.append({QStringLiteral("StartElevated"), program, arguments, dir});
    return ElevatedResult;
}

bool TRecordingStarter::OpenDefault(const QString& target) {
    Calls.append({QStringLiteral("OpenDefault"), target, {}, {}});
    return OpenResult;
}

TShowResult TRecordingStarter::ShowItems(const QStringList& paths) {
    Calls.append({QStringLiteral("ShowItems"), {}, paths, {}});
    return ShowResult;
}

TShowResult TRecordingStarter::ShowFolders(const QStringList& folders) {
    Calls.append({QStringLiteral("ShowFolders"), {}, folders, {}});
    return ShowResult;
}

TShowResult TRecordingStarter::ShowItemProperties(const QStringList& paths) {
    Calls.append({QStringLiteral("ShowItemProperties"), {}, paths, {}});
    return ShowResult;
}

TDesktopApp TRecordingStarter::DesktopApplication(TDesktopRole role) const {
    const auto it = Roles.find(role);
    return it == Roles.end() ? TDesktopApp{} : it->second;
}

TDesktopApp TRecordingStarter::DefaultApplication(const QString& fileName) const {
    Calls.append({QStringLiteral("DefaultApplication"), fileName, {}, {}});
    return DefaultApp;
}

QList<TDesktopApp> TRecordingStarter::Applications(const QString& fileName) const {
    Calls.append({QStringLiteral("Applications"), fileName, {}, {}});
    return Apps;
}

TLauncherFixture::TLauncherFixture() : Base(Env.Path()), Ini(Env.Path() + "/User/Ini-User/anna.INI") {
    Env.MakeDir("User/Ini-User");
    Starter.Roles[TDesktopRole::TextEditor] = App("Texteditor", "texteditor", {"--new-window"});
    Starter.Roles[TDesktopRole::FileManager] = App("Dateien", "dateien", {"--new-window"});
    Starter.Roles[TDesktopRole::Terminal] = App("Terminal", "x-terminal-emulator");
    TDesktopApp settings = App("Einstellungen", "einstellungen", {"--overview"});
    settings.Icon = "preferences-system";
    Starter.Roles[TDesktopRole::Settings] = settings;
}

TPgmExtern& TLauncherFixture::Launcher() {
    if (!FLauncher)
        FLauncher = std::make_unique<TPgmExtern>(Ini, Base + "/stick", TkorSystemPar::GetStrMyDrive(), SysPar,
                                                 Ui, Starter, Assoc, Platform, Network);
    return *FLauncher;
}

QString TLauncherFixture::Doc(const QString& relative, const QByteArray& bytes) const {
    return Env.WriteFile(relative, bytes);
}

QString TLauncherFixture::Exe(const QString& relative) {
    const QString p = Env.WriteFile(relative, "#!/bin/sh\n");
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Platform.Programs.insert(p);
    return p;
}

void TLauncherFixture::WriteIni(const QByteArray& text) const {
    Env.WriteFile("User/Ini-User/anna.INI", text);
}

TDesktopApp TLauncherFixture::App(const QString& name, const QString& program, const QStringList& before,
                                  const QStringList& after) {
    TDesktopApp a;
    a.Name = name;
    a.Program = program;
    a.ArgsBefore = before;
    a.ArgsAfter = after;
    return a;
}
