#pragma once

#include "FakePlatform.h"
#include "FakeUi.h"
#include "TestEnv.h"

#include "launch/PgmExtern.h"
#include "services/ProcessStarter.h"
#include "settings/KorSystemPar.h"

#include <QList>
#include <QStringList>

#include <map>
#include <memory>

// A process starter that records every request and answers with what the test prepared.
class TRecordingStarter final : public IProcessStarter {
public:
    struct TCall {
        QString Kind;    // the method: "Start", "OpenDefault", "ShowItems", ...
        QString Program; // program or target; empty for the file manager calls
        QStringList Args;
        QString Dir;
    };
    mutable QList<TCall> Calls;
    bool StartResult = true;
    bool ElevatedResult = true;
    bool OpenResult = true;
    TShowResult ShowResult = TShowResult::Shown;
    std::map<TDesktopRole, TDesktopApp> Roles;
    TDesktopApp DefaultApp;
    QList<TDesktopApp> Apps;

    QStringList Kinds() const;
    // One line per request: kind, program and arguments joined by blanks.
    QStringList Log() const;

    bool Start(const QString& program, const QStringList& arguments, const QString& dir) override;
    // An application with a desktop file is recorded as "StartApplication <id> <file>"; a plain
    // program as the "Start" the platform makes of it.
    bool StartApplication(const TDesktopApp& app, const QString& file, const QString& dir) override;
    bool StartElevated(const QString& program, const QStringList& arguments, const QString& dir) override;
    bool OpenDefault(const QString& target) override;
    TShowResult ShowItems(const QStringList& paths) override;
    TShowResult ShowFolders(const QStringList& folders) override;
    TShowResult ShowItemProperties(const QStringList& paths) override;
    TDesktopApp DesktopApplication(TDesktopRole role) const override;
    TDesktopApp DefaultApplication(const QString& fileName) const override;
    QList<TDesktopApp> Applications(const QString& fileName) const override;
};

// The launcher with fakes behind all its interfaces, on a fresh temporary folder. The desktop
// offers: editor "texteditor --new-window", file manager "dateien --new-window", terminal
// "x-terminal-emulator", settings "einstellungen --overview" (icon "preferences-system").
struct TLauncherFixture {
    TLauncherFixture();

    TTestEnv Env;
    QString Base;
    QString Ini; // the user's settings file, in an existing folder
    TkorSystemPar SysPar;
    TFakeUi Ui;
    TFakePlatform Platform;
    TFakeAssociations Assoc;
    TRecordingStarter Starter;
    TNetworkConnection Network;

    // Created on first use, so that a test can prepare the settings file and the desktop first.
    TPgmExtern& Launcher();
    // The next Launcher() starts afresh, as the next program start would.
    void Recreate() { FLauncher.reset(); }

    QString Doc(const QString& relative, const QByteArray& bytes = "x") const;
    // A file the platform takes for a program.
    QString Exe(const QString& relative);
    void WriteIni(const QByteArray& text) const;

    static TDesktopApp App(const QString& name, const QString& program, const QStringList& before = {},
                           const QStringList& after = {});

private:
    std::unique_ptr<TPgmExtern> FLauncher;
};
