/*
 * Starts programs, desktop applications and documents, and asks the file manager to show items,
 * finding applications through DesktopApps (GIO) and PATH searches. Every program start goes
 * through Start, which detaches a QProcess whose standard input is the null device.
 * StartApplication first tries GIO's launch by desktop id and otherwise falls back to Start with
 * the entry's split arguments, and StartElevated puts pkexec in front. The terminal and settings
 * applications come from candidate tables that are reordered by XDG_CURRENT_DESKTOP. The Show
 * calls go over the session bus to org.freedesktop.FileManager1, and their D-Bus error names are
 * sorted into NoService or Failed.
 */
#include "launch/ProcessStarter.h"
#include "launch/ProgramSearch.h"

#include "launch/DesktopApps.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// Desktop applications looked for by the desktops that ship them: desktop file ids first,
// then bare programs on PATH.
struct TCandidate {
    // Each name is compared case-insensitively with each colon-separated entry of
    // XDG_CURRENT_DESKTOP.
    QStringList Desktops; // XDG_CURRENT_DESKTOP names
    // Within a candidate, all of its Ids are tried with DesktopApps::ById before any of its
    // Programs, each list in its written order.
    QStringList Ids;
    QStringList Programs;
};

const QList<TCandidate>& TerminalCandidates() {
    // The function-local static is built once, on the first call. Among desktops that are not
    // running, this order is the preference order.
    static const QList<TCandidate> list = {
        {{"GNOME", "Unity", "X-Cinnamon", "Cinnamon", "Budgie"},
         {"org.gnome.Console.desktop", "org.gnome.Terminal.desktop"},
         {"kgx", "gnome-terminal"}},
        {{"KDE"}, {"org.kde.konsole.desktop"}, {"konsole"}},
        {{"XFCE"}, {"xfce4-terminal.desktop"}, {"xfce4-terminal"}},
        {{"MATE"}, {"mate-terminal.desktop"}, {"mate-terminal"}},
        {{"LXQt"}, {"qterminal.desktop"}, {"qterminal"}},
        {{"LXDE"}, {"lxterminal.desktop"}, {"lxterminal"}},
    };
    return list;
}

// A desktop can be listed under several XDG names, as Cinnamon is here, so that either spelling
// matches.
const QList<TCandidate>& SettingsCandidates() {
    static const QList<TCandidate> list = {
        {{"GNOME", "Unity"},
         {"org.gnome.Settings.desktop", "gnome-control-center.desktop"},
         {"gnome-control-center"}},
        {{"KDE"},
         {"systemsettings.desktop", "kdesystemsettings.desktop"},
         {"systemsettings", "systemsettings5"}},
        {{"XFCE"}, {"xfce-settings-manager.desktop"}, {"xfce4-settings-manager"}},
        {{"X-Cinnamon", "Cinnamon"}, {"cinnamon-settings.desktop"}, {"cinnamon-settings"}},
        {{"MATE"}, {"matecc.desktop", "mate-control-center.desktop"}, {"mate-control-center"}},
        {{"Budgie"}, {"budgie-control-center.desktop"}, {"budgie-control-center"}},
        {{"LXQt"}, {"lxqt-config.desktop"}, {"lxqt-config"}},
    };
    return list;
}

// A program without desktop entry, shown under a general name.
TDesktopApp PlainApp(const QString& name, const QString& icon, const QString& program) {
    // No Id is set here, so StartApplication skips GIO and runs Program with its arguments through
    // Start.
    TDesktopApp app;
    app.Name = name;
    app.Icon = icon;
    app.Program = program;
    return app;
}

bool IsCurrentDesktop(const TCandidate& c) {
    // The variable is read again on every call. With "ubuntu:GNOME" it becomes ["ubuntu",
    // "GNOME"], and either entry can match.
    const QStringList current = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    for (const QString& d : current)
        if (c.Desktops.contains(d, Qt::CaseInsensitive))
            return true;
    return false;
}

// The first installed candidate, those of the running desktop before the others.
TDesktopApp FindCandidate(const QList<TCandidate>& list, const QString& name, const QString& icon) {
    // The two passes keep the table order inside each group. With XDG_CURRENT_DESKTOP=XFCE, the
    // terminal order becomes XFCE, GNOME, KDE, MATE, LXQt, LXDE.
    QList<const TCandidate*> ordered;
    for (const TCandidate& c : list)
        if (IsCurrentDesktop(c))
            ordered.append(&c);
    for (const TCandidate& c : list)
        if (!IsCurrentDesktop(c))
            ordered.append(&c);
    // A candidate's ids and programs are all tried before the next candidate, so a program on PATH
    // for an earlier desktop wins over a desktop entry of a later one.
    for (const TCandidate* c : ordered) {
        for (const QString& id : c->Ids)
            if (TDesktopApp app = DesktopApps::ById(id); !app.IsEmpty()) {
                // The entry's own icon is kept; the general icon only fills a gap.
                if (app.Icon.isEmpty())
                    app.Icon = icon;
                return app;
            }
        for (const QString& program : c->Programs)
            if (!ProgramSearch::FindOnPath(program).isEmpty())
                return PlainApp(name, icon, program);
    }
    // Empty when no candidate of any desktop is installed.
    return {};
}

// The program file a name stands for, links resolved and Debian's ".wrapper" scripts taken
// for the program they wrap.
QString ProgramIdentity(const QString& program) {
    // Only the file name is returned, for comparing two programs. If x-terminal-emulator resolves
    // through links to gnome-terminal.wrapper, the identity is "gnome-terminal".
    const QString found = ProgramSearch::FindOnPath(program);
    if (found.isEmpty())
        return {};
    QString base = QFileInfo(QFileInfo(found).canonicalFilePath()).fileName();
    if (base.endsWith(QLatin1String(".wrapper")))
        base.chop(8);
    return base;
}

TShowResult CallFileManager(const QString& method, const QStringList& paths) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Having no session bus is treated like a missing service, so the caller opens the folder
    // itself.
    if (!bus.isConnected())
        return TShowResult::NoService;
    QStringList uris;
    for (const QString& p : paths)
        uris.append(QString::fromUtf8(QUrl::fromLocalFile(p).toEncoded()));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), method);
    call << uris << QString(); // no startup notification id
    // Activating the file manager may take a while on a cold start.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 15000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return TShowResult::Shown;
    return TProcessStarter::ShowResultOfError(reply.errorName());
}

} // namespace

bool TProcessStarter::Start(const QString& program, const QStringList& arguments,
                            const QString& workingDirectory) {
    // An empty program is refused before a QProcess is set up.
    if (program.isEmpty())
        return false;
    // The QProcess only carries the settings. startDetached starts a child that outlives it and
    // returns false when the program cannot be started.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    // The child reads from the null device rather than from this process's standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

bool TProcessStarter::StartApplication(const TDesktopApp& app, const QString& file,
                                       const QString& workingDirectory) {
    // GIO fills in the field codes and quotes the file. Its error is not asked for, because any
    // failure falls through to the split Exec line below.
    if (!app.Id.isEmpty() && DesktopApps::Launch(app.Id, file))
        return true;
    // A plain program, or an entry gone since it was read: its Exec line as it was split.
    return Start(app.Program, app.Arguments(file), workingDirectory);
}

QStringList TProcessStarter::ElevatedArguments(const QString& program, const QStringList& arguments) {
    QString full = program;
    // A bare name is looked up on PATH and stays as given when it is not found there. A name
    // containing a slash is made absolute against this process's current directory, not against
    // the workingDirectory handed to StartElevated.
    if (!program.contains(u'/')) {
        if (const QString found = ProgramSearch::FindOnPath(program); !found.isEmpty())
            full = found;
    } else {
        full = QFileInfo(program).absoluteFilePath();
    }
    // For example, ("gparted", {"/dev/sda"}) gives {"<PATH match>/gparted", "/dev/sda"}.
    return QStringList{full} + arguments;
}

bool TProcessStarter::StartElevated(const QString& program, const QStringList& arguments,
                                    const QString& workingDirectory) {
    const QString pkexec = ProgramSearch::FindOnPath(QStringLiteral("pkexec"));
    if (pkexec.isEmpty() || program.isEmpty())
        return false;
    // True only means that pkexec itself was started; whether the user authorised the program is
    // not known here.
    return Start(pkexec, ElevatedArguments(program, arguments), workingDirectory);
}

QByteArray TProcessStarter::UriOf(const QString& target) {
    // An absolute path becomes a percent-encoded file URI.
    if (target.startsWith(u'/'))
        return QUrl::fromLocalFile(target).toEncoded();
    const QUrl url(target, QUrl::TolerantMode);
    // The scheme must have at least two characters. This turns away relative paths such as
    // "docs/a.txt", which have no scheme, and "C:\x", whose scheme would be "c".
    if (!url.isValid() || url.scheme().size() < 2)
        return {};
    return url.toEncoded();
}

bool TProcessStarter::OpenDefault(const QString& target) {
    const QByteArray uri = UriOf(target);
    // An empty URI returns false without calling GIO.
    return !uri.isEmpty() && DesktopApps::LaunchDefaultForUri(uri);
}

TShowResult TProcessStarter::ShowResultOfError(const QString& errorName) {
    // Nobody owns or can start the service, or it does not offer the call: the caller
    // opens the folder itself. A service that failed or timed out gets no second window.
    static const QStringList missing = {
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
    };
    // Spawn.* errors mean the bus could not activate the service, so they also count as NoService.
    if (missing.contains(errorName) ||
        errorName.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn.")))
        return TShowResult::NoService;
    // Every other error, including a timeout or a refusal, is Failed.
    return TShowResult::Failed;
}

TShowResult TProcessStarter::ShowItems(const QStringList& paths) {
    return CallFileManager(QStringLiteral("ShowItems"), paths);
}

TShowResult TProcessStarter::ShowFolders(const QStringList& folders) {
    return CallFileManager(QStringLiteral("ShowFolders"), folders);
}

TShowResult TProcessStarter::ShowItemProperties(const QStringList& paths) {
    return CallFileManager(QStringLiteral("ShowItemProperties"), paths);
}

TDesktopApp TProcessStarter::TerminalApplication() {
    // The list is read first because it serves both to name the alternative and as a later
    // fallback.
    const QList<TDesktopApp> installed = DesktopApps::WithCategory(QStringLiteral("TerminalEmulator"));
    const QString debian = QStringLiteral("x-terminal-emulator");
    // Debian's alternative, when it is on PATH, wins even over the running desktop's own terminal.
    if (const QString identity = ProgramIdentity(debian); !identity.isEmpty()) {
        // Program stays "x-terminal-emulator" so that the alternative still decides what runs;
        // only Name and Icon are borrowed below.
        TDesktopApp app = PlainApp(QStringLiteral("Terminal"), QStringLiteral("utilities-terminal"), debian);
        // Name and icon of the terminal the alternative points at.
        for (const TDesktopApp& t : installed)
            if (ProgramIdentity(t.Program) == identity) {
                app.Name = t.Name;
                app.Icon = t.Icon;
                break;
            }
        return app;
    }
    if (TDesktopApp app = FindCandidate(TerminalCandidates(), QStringLiteral("Terminal"),
                                        QStringLiteral("utilities-terminal"));
        !app.IsEmpty())
        return app;
    // This is the first TerminalEmulator entry in DesktopApps' order.
    if (!installed.isEmpty())
        return installed.first();
    // xterm is the last resort, shown under its own name.
    if (!ProgramSearch::FindOnPath(QStringLiteral("xterm")).isEmpty())
        return PlainApp(QStringLiteral("XTerm"), QStringLiteral("utilities-terminal"),
                        QStringLiteral("xterm"));
    return {};
}

TDesktopApp TProcessStarter::SettingsApplication() {
    // Unlike the terminal, this has no generic fallback: it is empty when no candidate is
    // installed.
    return FindCandidate(SettingsCandidates(), QStringLiteral("Einstellungen"),
                         QStringLiteral("preferences-system"));
}

TDesktopApp TProcessStarter::DesktopApplication(TDesktopRole role) const {
    switch (role) {
    case TDesktopRole::TextEditor:
        return DesktopApps::DefaultForType(QStringLiteral("text/plain"));
    case TDesktopRole::FileManager:
        return DesktopApps::DefaultForType(QStringLiteral("inode/directory"));
    case TDesktopRole::Terminal:
        return TerminalApplication();
    case TDesktopRole::Settings:
        return SettingsApplication();
    }
    // Reached only for a role value outside the listed enumerators.
    return {};
}

TDesktopApp TProcessStarter::DefaultApplication(const QString& fileName) const {
    // The MIME type is judged by name and content, so a file without an extension can still find
    // an application.
    return DesktopApps::DefaultForType(DesktopApps::MimeTypeOfFile(fileName));
}

QList<TDesktopApp> TProcessStarter::Applications(const QString& fileName) const {
    // Per DesktopApps, the default application comes first in the list.
    return DesktopApps::AllForType(DesktopApps::MimeTypeOfFile(fileName));
}
