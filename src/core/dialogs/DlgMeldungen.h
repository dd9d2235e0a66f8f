#pragma once

#include "services/UiServices.h"

#include <QString>

// The standard messages, confirmations and the input prompt of one owner (a form or an
// object that reports errors). All three dialogs carry the title set through SetTitle.
class TDlgMeldungen {
public:
    explicit TDlgMeldungen(IUiServices& ui) : FUi(ui) {}

    void SetTitle(const QString& value) { FTitle = value; }

    // Shows the error dialog of message kind `art`; an unknown kind shows nothing.
    void StandardMeldung(int art, const QString& Value, const QString& Instruktion = {},
                         const QString& Zusatz = {});
    // Asks the confirmation of kind `art`: 6 for "Ja", 7 for "Nein", another result when the
    // dialog was closed otherwise; -1 without asking for an unknown kind.
    int Confirm(int art, const QString& Value, const QString& Instruktion = {}, const QString& Zusatz = {});
    // Asks for one value; `Eingabe` receives it only when the answer is "OK" (1).
    int InputValue(const QString& aCaption, QString& Eingabe);
    // The main window's yes/no question, all of it in the instruction line.
    int JSDialogConfirm(const QString& question);

    // The dialogs as shown; false for an unknown kind.
    static bool StandardDialog(int art, const QString& Value, const QString& Instruktion,
                               const QString& Zusatz, TTaskDialogContent& dialog);
    static bool ConfirmDialog(int art, const QString& Value, TTaskDialogContent& dialog);

    // Questions for JSDialogConfirm.
    static QString SaveListQuestion(const QString& listName);
    static QString DropQuestion(const QString& targetText, bool copy);
    static QString RemoveSelectedQuestion();
    // The message box text when a list could not be saved for an unknown reason.
    static QString SaveListFailedText(const QString& listName);
    // The edit caption of the internet-link prompt when the link has no path.
    static QString InternetLinkCaption();

private:
    IUiServices& FUi;
    QString FTitle;
};
