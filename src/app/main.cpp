#include "appearance/Appearance.h"
#include "appearance/QtGerman.h"
#include "icons/IconTheme.h"
#include "main/Tfrmkor.h"
#include "shell/SingleInstance.h"
#include "shell/TerminationSignals.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Ended from outside (a session ending without asking, kill): close like "Beenden", so
    // nothing changed is lost. A request that comes before the window waits for it.
    TTerminationSignals termination;
    // One program per user: a second start shows the first window and ends.
    TSingleInstance instance;
    if (instance.ElOneInstanceExists() || (!instance.Listen() && instance.OtherRunning()))
        return 0;

    // Qt's dialogs and key names in German, and icons also where the desktop has no theme.
    TQtGerman::Install(app);
    TIconTheme::Install();
    TAppearance::ApplyStyle(QStringLiteral("Carbon"));
    QApplication::setApplicationName(QStringLiteral("kor"));
    // The window's class (X11) and app id (Wayland): the desktop entry kor.desktop says
    // StartupWMClass=kor, so the desktop finds the entry and its icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("kor"));
    // The window lives on in the notification area when it is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    // The desktop's services, created once; the window works with them as interfaces.
    TDesktopServices services;
    Tfrmkor window(QApplication::applicationFilePath(), services.Services(), &termination);
    QObject::connect(&instance, &TSingleInstance::RaiseRequested, &window, &Tfrmkor::ShowMainWindow);
    QObject::connect(&window, &Tfrmkor::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
