#pragma once

#include "settings/RechteEditor.h"
#include "settings/UserOptions.h"

#include <QDialog>

#include <array>
#include <memory>

class IUiServices;
class QCheckBox;
class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class TCollapsibleGroup;
class TOptionListen;
class TThemes;
class TUserPar;
class TkorSystemPar;

// "<program> Einstellungen": the user's options, appearance, editor patterns, hot key and
// external programs, and for administrators the user directory and the lists, groups, users
// and rights. Changes are applied with "OK" and "Übernehmen": the user settings first, then
// Rechte.INI, then every part that follows them is told.
class TfrmOption final : public QDialog {
    Q_OBJECT
public:
    struct TServices {
        const TkorSystemPar& SystemPar;
        TUserPar& UserPar;
        const TThemes& Themes;
        TSettingsApply& Apply;
        IUiServices& Ui;
        // What a renamed or deleted list file means for the lists the program shows.
        TListFileHooks ListHooks;
        // Why the desktop grabs no key for the program; empty when it does.
        QString HotKeyNotice;
    };

    explicit TfrmOption(const TServices& services, QWidget* parent = nullptr);
    ~TfrmOption() override;

    // Buttons.
    void frmOptionbtnOKKlick();
    void frmOptionbtnSaveClick();
    void frmOptionSystemAbbruchKlick();
    // The external-program tab shown; its fields are taken into the private copy first.
    void frmOptionSysTCExtPgmChange(int index);
    void frmOptionSysbtnNameClick();
    void frmOptionSysbtnReloadClick();
    void tsSystemsuchCheckKlick();
    void tsSystemSuchpfadClick();

    bool UserMod() const { return FUserMod; }
    bool RechteMod() const { return FEditor && FEditor->FRechteMod; }
    TRechteEditor* Editor() const { return FEditor.get(); }
    TOptionListen* Listen() const { return FListen; }
    TCollapsibleGroup* Group(int index) const { return FGroups[size_t(index)]; }
    QListWidget* tsUserPar() const { return FUserPar; }
    QPushButton* btnOK() const { return FOk; }
    QPushButton* btnSave() const { return FSave; }
    QPushButton* btnAbbruch() const { return FCancel; }

protected:
    void done(int result) override;

private:
    void CreateUserGroup(QWidget* content);
    void CreateAppsGroup(QWidget* content);
    void CreateSystemGroup(QWidget* content);
    void LoadUserSettings();
    TUserOptions UserValues() const;
    // Applies the user settings, then the rights; false when the rights could not be written.
    bool Apply();
    void ShowPgm(int index);
    void StorePgm(int index);
    void SetUserMod();
    void UpdateButtons();
    void RestoreOpenGroups();
    void StoreOpenGroups();

    TServices FServices;
    std::unique_ptr<TRechteEditor> FEditor; // administrators only
    std::array<TCollapsibleGroup*, 4> FGroups{};
    QListWidget* FUserPar = nullptr;
    QComboBox* FDarstellung = nullptr;
    QComboBox* FImageSize = nullptr;
    QPlainTextEdit* FMemExtention = nullptr;
    QCheckBox* FNotRegisterFiles = nullptr;
    QKeySequenceEdit* FHotkey = nullptr;
    QLabel* FHotkeyNotice = nullptr;
    int FHotKeyCode = 0;
    QTabBar* FTabs = nullptr;
    std::array<QLineEdit*, 4> FPgmFields{}; // Pfad, Name, Praefix, Suffix
    std::array<TPgmExternArt, 3> FPgm{};
    int FPgmTab = 0;
    QCheckBox* FSuchCheck = nullptr;
    QLineEdit* FSuchpfad = nullptr;
    QPushButton* FSuchpfadButton = nullptr;
    TOptionListen* FListen = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FSave = nullptr;
    QPushButton* FCancel = nullptr;
    bool FUserMod = false;
    bool FFirstCall = true;
    bool FClosed = false;
};
