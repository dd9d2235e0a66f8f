#include "shell/TrayIcon.h"

#include "shell/HelpContext.h"

#include <QMenu>
#include <QSystemTrayIcon>

TkorTrayIcon::TkorTrayIcon(const QIcon& icon, QObject* parent)
    : QObject(parent), FMenu(std::make_unique<QMenu>()), FTray(new QSystemTrayIcon(icon, this)) {
    FTray->setToolTip(QStringLiteral("kor"));
    FTrenner = FMenu->addSeparator();
    FInfo = FMenu->addAction(QStringLiteral("kor Information"), this, &TkorTrayIcon::InfoRequested);
    FShow = FMenu->addAction(QStringLiteral("Anzeigen"), this, &TkorTrayIcon::ShowRequested);
    FBeenden = FMenu->addAction(QStringLiteral("Beenden"), this, &TkorTrayIcon::QuitRequested);
    SetHelpContext(FMenu.get(), HelpContextTrayMenu);
    // The tray's own right click shows every item; the favourites button hides the fixed ones.
    connect(FTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit ShowRequested();
        else if (reason == QSystemTrayIcon::Context)
            SetTrayMenuItemsVisible(true);
    });
    // Tray hosts that show the menu over D-Bus report no right click: the fixed items come
    // back whenever the menu closes.
    connect(FMenu.get(), &QMenu::aboutToHide, this, [this] { SetTrayMenuItemsVisible(true); });
    FTray->setContextMenu(FMenu.get());
}

TkorTrayIcon::~TkorTrayIcon() {
    FTray->setContextMenu(nullptr);
}

void TkorTrayIcon::Activate() {
    FTray->show();
}

bool TkorTrayIcon::IsAvailable() const {
    return FAssumeAvailable || (QSystemTrayIcon::isSystemTrayAvailable() && FTray->isVisible());
}

void TkorTrayIcon::SetTrayMenuItemsVisible(bool value) {
    for (QAction* a : {FTrenner, FShow, FBeenden, FInfo})
        a->setVisible(value);
}

void TkorTrayIcon::SetMenuAttached(bool attached) {
    FTray->setContextMenu(attached ? FMenu.get() : nullptr);
}

bool TkorTrayIcon::MenuAttached() const {
    return FTray->contextMenu() != nullptr;
}
