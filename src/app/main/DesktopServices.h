#pragma once

#include "dialogs/QtUiServices.h"
#include "launch/ProcessStarter.h"
#include "launch/XdgAssociations.h"
#include "system/LinuxPlatform.h"
#include "system/PortalDarkMode.h"

class IAssociationLookup;
class IDarkMode;
class IPlatformServices;
class IProcessStarter;
class IUiServices;

// The services the main window works with, as interfaces: the program hands it the desktop's
// own, tests may hand it fakes.
struct TWindowServices {
    IUiServices& Ui;
    const IPlatformServices& Platform;
    const IAssociationLookup& Associations;
    const IDarkMode* DarkMode;
    IProcessStarter& Starter;
    // The Qt dialogs, which follow the window; none when the dialogs are a fake.
    TQtUiServices* QtUi = nullptr;
};

// The desktop's services, created once when the program starts.
class TDesktopServices {
public:
    TDesktopServices() { Ui.SetAssociations(&Associations); }
    TDesktopServices(const TDesktopServices&) = delete;
    TDesktopServices& operator=(const TDesktopServices&) = delete;

    TWindowServices Services() { return {Ui, Platform, Associations, &DarkMode, Starter, &Ui}; }

    TQtUiServices Ui;
    TLinuxPlatform Platform;
    TXdgAssociations Associations;
    TPortalDarkMode DarkMode;
    TProcessStarter Starter;
};
