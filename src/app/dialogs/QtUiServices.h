#pragma once

#include "dialogs/CenterFormOnPanel.h"
#include "services/UiServices.h"

#include <QPointer>
#include <QWidget>

// The UI services with modal Qt dialogs.
class TQtUiServices final : public IUiServices {
public:
    // The main window gives message boxes their panel; until it is set they follow the mouse.
    void SetMainWindow(QWidget* window) { FMainWindow = window; }
    // Nobody is there to answer (the session ends): the open dialogs and menus close, and
    // every later dialog returns at once as if closed without a button.
    void SetUnattended();
    bool Unattended() const { return FUnattended; }

    int ShowMessageDialog(const QString& title, const QString& text, TMsgDlgType type, int x,
                          TMsgDlgButtons buttons) override;
    int ShowTaskDialog(const TTaskDialogContent& dialog) override;
    int ShowInputDialog(const TTaskDialogContent& dialog, const QString& editCaption, QString& text) override;
    int MainWindowLeft() const override;
    bool ChooseApplication(const QString& fileName, const QList<TDesktopApp>& candidates,
                           TDesktopApp& chosen) override;

    // The screens as the placement rule sees them.
    static TScreenLayout CurrentScreenLayout();
    // Moves `form` (sized already) onto the panel that holds X (-1: the mouse position).
    static void CenterFormOnPanel(QWidget& form, int X);

private:
    static QWidget* Owner();

    QPointer<QWidget> FMainWindow;
    bool FUnattended = false;
};
