#pragma once

#include <QObject>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The notification-area icon with its menu: the favourites (inserted by their toolbar) and
// the fixed items "kor Information", "Anzeigen" and "Beenden".
class TkorTrayIcon final : public QObject {
    Q_OBJECT
public:
    explicit TkorTrayIcon(const QIcon& icon, QObject* parent = nullptr);
    ~TkorTrayIcon() override;

    void Activate();
    // A notification area shows the icon, so a hidden window can come back.
    bool IsAvailable() const;
    // Tests run without a notification area and pretend one.
    void AssumeAvailable(bool value) { FAssumeAvailable = value; }
    QMenu* TrayMenuPopup() const { return FMenu.get(); }
    // Where the favourites go: in front of this separator.
    QAction* HistoryTrenner() const { return FTrenner; }
    QAction* PopupInfo() const { return FInfo; }
    QAction* PopupShow() const { return FShow; }
    QAction* PopupBeenden() const { return FBeenden; }

    void SetTrayMenuItemsVisible(bool value);
    // While the program is busy the icon has no menu.
    void SetMenuAttached(bool attached);
    bool MenuAttached() const;

signals:
    void ShowRequested();
    void InfoRequested();
    void QuitRequested();

private:
    std::unique_ptr<QMenu> FMenu; // the tray icon does not own its menu
    QSystemTrayIcon* FTray = nullptr;
    QAction* FTrenner = nullptr;
    QAction* FInfo = nullptr;
    QAction* FShow = nullptr;
    QAction* FBeenden = nullptr;
    bool FAssumeAvailable = false;
};
