#pragma once

#include "services/UiServices.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

// A task dialog: icon, bold instruction line, content text, optionally one edit field, and
// a button bar with the caller's buttons. exec() returns the pressed button's result;
// Escape or closing the window gives DlgResult::Cancel.
class TTaskDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TTaskDialog(const TTaskDialogContent& task, QWidget* parent = nullptr);
    // The input variant: an empty edit field captioned `editCaption` below the texts.
    TTaskDialog(const TTaskDialogContent& task, const QString& editCaption, QWidget* parent = nullptr);

    QLabel* InstructionLabel() const { return FInstruction; }
    QLabel* ContentLabel() const { return FContent; }
    QLabel* EditCaptionLabel() const { return FEditCaption; }
    QLineEdit* Edit() const { return FEdit; }
    const QList<QPushButton*>& Buttons() const { return FButtons; }
    QPushButton* ButtonFor(int result) const;
    QString EnteredText() const;

    // Line breaks as the core writes them ("\r\n", a lone "\r") turned into what labels show.
    static QString DisplayText(const QString& text);

public slots:
    void reject() override;

private:
    void Build(const TTaskDialogContent& task, const QString* editCaption);

    QLabel* FInstruction = nullptr;
    QLabel* FContent = nullptr;
    QLabel* FEditCaption = nullptr;
    QLineEdit* FEdit = nullptr;
    QList<QPushButton*> FButtons;
    QList<int> FResults; // parallel to FButtons
};
