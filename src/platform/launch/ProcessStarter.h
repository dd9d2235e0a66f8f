#pragma once

#include "services/ProcessStarter.h"

// Starting processes on the Linux desktop: programs detached with separate arguments (never
// through a shell), documents and URLs through GIO's default applications, elevation through
// pkexec, and the file manager through org.freedesktop.FileManager1 on the session bus.
class TProcessStarter final : public IProcessStarter {
public:
    bool Start(const QString& program, const QStringList& arguments,
               const QString& workingDirectory) override;
    bool StartApplication(const TDesktopApp& app, const QString& file,
                          const QString& workingDirectory) override;
    bool StartElevated(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory) override;
    bool OpenDefault(const QString& target) override;
    TShowResult ShowItems(const QStringList& paths) override;
    TShowResult ShowFolders(const QStringList& folders) override;
    TShowResult ShowItemProperties(const QStringList& paths) override;

    TDesktopApp DesktopApplication(TDesktopRole role) const override;
    TDesktopApp DefaultApplication(const QString& fileName) const override;
    QList<TDesktopApp> Applications(const QString& fileName) const override;

    // What pkexec is given: the program with its full path (pkexec searches no PATH), then
    // the arguments unchanged.
    static QStringList ElevatedArguments(const QString& program, const QStringList& arguments);
    // The URI an absolute path or an address is opened as; empty when it is neither.
    static QByteArray UriOf(const QString& target);
    // The file manager's answer to a D-Bus error name.
    static TShowResult ShowResultOfError(const QString& errorName);

    // The terminal emulator: Debian's x-terminal-emulator, else the one of the running desktop
    // (XDG_CURRENT_DESKTOP), else any installed one.
    static TDesktopApp TerminalApplication();
    // The settings application of the running desktop, else of any desktop that is installed.
    static TDesktopApp SettingsApplication();
};
