#pragma once

#include "dialogs/CenterFormOnPanel.h"
#include "services/UiServices.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

class IAssociationLookup;

// The UI services with modal Qt dialogs.
class TQtUiServices final : public IUiServices {
public:
    TQtUiServices();
    ~TQtUiServices() override;
    TQtUiServices(const TQtUiServices&) = delete;
    TQtUiServices& operator=(const TQtUiServices&) = delete;

    // The main window gives message boxes their panel; until it is set they follow the mouse.
    void SetMainWindow(QWidget* window) { FMainWindow = window; }
    // Nobody is there to answer (the session ends): the open dialogs and menus close, and
    // every later dialog returns at once as if closed without a button.
    void SetUnattended() override;
    bool Unattended() const { return FUnattended; }
    // The lookup "Verknüpftes Programm auswählen" shows; without it no program is found.
    void SetAssociations(const IAssociationLookup* associations) { FAssociations = associations; }
    // Opens the tree's in-place editor on a node; the window that shows the tree sets it.
    void SetInplaceEditor(std::function<void(TTreeNode*)> editor) { FInplaceEditor = std::move(editor); }
    // The file dialog's size, kept by the settings.
    QSize OpenDialogSize() const { return FOpenDialogSize; }
    void SetOpenDialogSize(const QSize& size) { FOpenDialogSize = size; }

    int ShowMessageDialog(const QString& title, const QString& text, TMsgDlgType type, int x,
                          TMsgDlgButtons buttons) override;
    int ShowTaskDialog(const TTaskDialogContent& dialog) override;
    int ShowInputDialog(const TTaskDialogContent& dialog, const QString& editCaption, QString& text) override;
    int MainWindowLeft() const override;
    bool ChooseApplication(const QString& fileName, const QList<TDesktopApp>& candidates,
                           TDesktopApp& chosen) override;
    QString ChooseFolder(const QString& title, const QString& startDir) override;
    bool ChooseFiles(const QString& title, const QString& startDir, const QString& fileName,
                     const QString& filter, TFileChoice& choice) override;
    bool ChooseIcon(QString& iconName) override;
    QString ClipboardText() const override;
    void SetClipboardText(const QString& text) override;
    void StartInplaceEdit(TTreeNode* node) override;
    bool AskForExt(QString& ext, QString& pgm, QString& para) override;

    // The screens as the placement rule sees them.
    static TScreenLayout CurrentScreenLayout();
    // Moves `form` (sized already) onto the panel that holds X (-1: the mouse position).
    static void CenterFormOnPanel(QWidget& form, int X);

private:
    static QWidget* Owner();

    // Reads the clipboard now; ClipboardText answers from what it read last.
    static QString ReadClipboard();

    QPointer<QWidget> FMainWindow;
    const IAssociationLookup* FAssociations = nullptr;
    // The clipboard's path, read when the clipboard changes: a context menu never waits for
    // another program to hand its clipboard over.
    QString FClipboard;
    QMetaObject::Connection FClipboardWatch;
    std::function<void(TTreeNode*)> FInplaceEditor;
    QSize FOpenDialogSize{300, 200};
    bool FUnattended = false;
};
