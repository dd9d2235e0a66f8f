#pragma once

#include <QDialog>

class IAssociationLookup;
class QLineEdit;
class QPushButton;

// "Verknüpftes Programm auswählen": an extension and the program the desktop opens such files
// with, its command line and its start parameters. OK only while a program is found.
class TfrmExtAsk final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExtAsk(const IAssociationLookup& associations, QWidget* parent = nullptr);

    QLineEdit* edtExt() const { return FExt; }
    QLineEdit* lblPgm() const { return FPgm; }
    QLineEdit* lblReg() const { return FReg; }
    QLineEdit* lblPara() const { return FPara; }
    QPushButton* BtnOk() const { return FOk; }
    QPushButton* CancelBtn() const { return FCancel; }

    // Shows the dialog with `ext` proposed; on OK the three values, else nothing changes.
    static bool AskForExt(const IAssociationLookup& associations, QWidget* parent, int mainWindowLeft,
                          QString& ext, QString& pgm, QString& para);

private:
    void edtExtChange(const QString& text);

    const IAssociationLookup& FAssociations;
    QLineEdit* FExt = nullptr;
    QLineEdit* FPgm = nullptr;
    QLineEdit* FReg = nullptr;
    QLineEdit* FPara = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FCancel = nullptr;
};
