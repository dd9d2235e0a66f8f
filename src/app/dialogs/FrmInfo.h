#pragma once

#include "editing/EntryProperties.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TCollapsibleGroup;
class TStdMemo;
class TUserPar;

// "Information zum Eintrag": every stored property of one entry in groups fitted to its kind.
// The rules live in TEntryProperties; the form shows them and hands the edits over.
class TfrmInfo final : public QDialog {
    Q_OBJECT
public:
    TfrmInfo(const TEntryProperties::TServices& services, TUserPar& userPar, bool darkMode,
             QWidget* parent = nullptr);
    ~TfrmInfo() override;

    // Reads the node (none: the dialog stays empty).
    void frmOpen(TTreeNode* node);
    const TEntryProperties& Properties() const { return FProperties; }

    TCollapsibleGroup* grp_Allgemeines() const { return FGroupGeneral; }
    TCollapsibleGroup* RzGroupFilename() const { return FGroupFile; }
    TCollapsibleGroup* RzGroupStartPar() const { return FGroupStart; }
    TCollapsibleGroup* RzGroupDateiauswahl() const { return FGroupSelect; }
    TCollapsibleGroup* RzGroupNotizen() const { return FGroupNotes; }
    QLineEdit* edBez() const { return FBez; }
    QLineEdit* edArt() const { return FArt; }
    QLineEdit* edIcon() const { return FIcon; }
    QLineEdit* edName() const { return FName; }
    QLineEdit* edSpez() const { return FSpez; }
    QLabel* lblName() const { return FNameLabel; }
    QLabel* lblSpez() const { return FSpezLabel; }
    QCheckBox* frmInfoStartpfad() const { return FStartBox; }
    QLineEdit* frmInfoStartDir() const { return FStartDir; }
    QToolButton* frmInfoStartDirBrowse() const { return FStartDirBrowse; }
    QLineEdit* frmInfoStartPar() const { return FStartPar; }
    QListWidget* frmInfoReiterSelectOpt() const { return FOptions; }
    QPlainTextEdit* frmInfoReiterSelectExt() const { return FMasks; }
    TStdMemo* frmInfoMemo() const { return FMemo; }
    QPushButton* btnIconBrowse() const { return FIconBrowse; }
    QPushButton* btnIconDelete() const { return FIconDelete; }
    QPushButton* btnSpezBrowse() const { return FSpezBrowse; }
    QPushButton* frmInfoOK() const { return FOk; }
    QPushButton* frmInfoAbbruch() const { return FCancel; }

    // Stores the edits; false keeps the dialog open (a label that is taken).
    bool frmInfoClose();
    void frmInfoOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGeneral();
    void BuildFile();
    void BuildStart();
    void BuildSelect();
    // The fields from the model, without counting as edits.
    void ShowFields();
    // Colour and read-only state of an edit field.
    static void SetEditable(QLineEdit* edit, bool editable);
    // After any edit: the model gets the fields, OK and the start group follow.
    void frmInfoChange();
    void UpdateButtons();
    void frmInfoReiterSelectExtChange();
    // Keeps the window inside the screen's work area.
    void FitIntoWorkArea();

    TEntryProperties FProperties;
    TUserPar& FUserPar;
    bool FDarkMode;
    bool FLoading = false;

    TCollapsibleGroup* FGroupGeneral = nullptr;
    TCollapsibleGroup* FGroupFile = nullptr;
    TCollapsibleGroup* FGroupStart = nullptr;
    TCollapsibleGroup* FGroupSelect = nullptr;
    TCollapsibleGroup* FGroupNotes = nullptr;
    QLineEdit* FBez = nullptr;
    QLineEdit* FArt = nullptr;
    QLabel* FIconLabel = nullptr;
    QLineEdit* FIcon = nullptr;
    QPushButton* FIconDelete = nullptr;
    QPushButton* FIconBrowse = nullptr;
    QLabel* FNameLabel = nullptr;
    QLineEdit* FName = nullptr;
    QLabel* FSpezLabel = nullptr;
    QLineEdit* FSpez = nullptr;
    QPushButton* FSpezBrowse = nullptr;
    QCheckBox* FStartBox = nullptr;
    QLineEdit* FStartDir = nullptr;
    QToolButton* FStartDirBrowse = nullptr;
    QLineEdit* FStartPar = nullptr;
    QListWidget* FOptions = nullptr;
    QPlainTextEdit* FMasks = nullptr;
    TStdMemo* FMemo = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FCancel = nullptr;
};
