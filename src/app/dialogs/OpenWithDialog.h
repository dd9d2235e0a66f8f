#pragma once

#include "services/ProcessStarter.h"

#include <QDialog>
#include <QList>

#include <functional>

class QDialogButtonBox;
class QLabel;
class QListWidget;

// "Öffnen mit": the applications that handle a file, the default one first, and
// "Anderes Programm…" to pick any program file. exec() answers Accepted with Chosen() set.
class TOpenWithDialog final : public QDialog {
    Q_OBJECT
public:
    TOpenWithDialog(const QString& fileName, const QList<TDesktopApp>& candidates, QWidget* parent = nullptr);

    // Asks for a program file; empty when the user cancelled. The file dialog by default.
    using TProgramPicker = std::function<QString(QWidget* parent)>;
    void SetProgramPicker(TProgramPicker picker) { FPicker = std::move(picker); }

    TDesktopApp Chosen() const { return FChosen; }

    QListWidget* List() const { return FList; }
    QLabel* Caption() const { return FCaption; }
    QDialogButtonBox* ButtonBox() const { return FButtons; }
    // The caption of the last list item.
    static QString OtherProgramText();

public slots:
    void accept() override;

private:
    static QString PickProgramFile(QWidget* parent);

    QList<TDesktopApp> FCandidates;
    TDesktopApp FChosen;
    TProgramPicker FPicker;
    QLabel* FCaption = nullptr;
    QListWidget* FList = nullptr;
    QDialogButtonBox* FButtons = nullptr;
};
