#pragma once

#include "services/UiServices.h"

#include <QList>
#include <QQueue>
#include <QString>

// A scripted stand-in for the dialogs: records every dialog the core shows and answers
// with prepared results. Without a prepared answer a dialog answers with its default
// button (message boxes: their first button), as if the user pressed Enter.
//
//   TFakeUi ui;
//   ui.Answer(DlgResult::No);
//   TDlgMeldungen dlg(ui);
//   QCOMPARE(dlg.Confirm(303, "x"), DlgResult::No);
//   QCOMPARE(ui.Last().Instruction, "Eintrag löschen");
class TFakeUi : public IUiServices {
public:
    enum class TKind { MessageBox, TaskDialog, Input };

    struct TShown {
        TKind Kind = TKind::TaskDialog;
        TMsgDlgType Type = TMsgDlgType::None;
        QString Title;
        QString Instruction;       // empty for message boxes
        QString Text;              // the message box text or the task dialog's content
        QList<TDlgButton> Buttons; // message boxes: their set, with captions and results
        int DefaultResult = DlgResult::None;
        int X = -1;                   // message boxes only
        QString EditCaption;          // input dialogs only
        int Result = DlgResult::None; // what the fake answered
    };

    // Prepares the answer to the next dialog; answers are used in the order given.
    void Answer(int result) { FAnswers.enqueue({result, {}}); }
    // Prepares the answer to the next dialog together with the text "typed" into an input dialog.
    void AnswerInput(int result, const QString& text) { FAnswers.enqueue({result, text}); }
    int PendingAnswers() const { return FAnswers.size(); }

    const QList<TShown>& Shown() const { return FShown; }
    int Count() const { return FShown.size(); }
    // The most recent dialog; fails the current test when none was shown.
    const TShown& Last() const;
    void Clear() { FShown.clear(); }

    void SetMainWindowLeft(int x) { FMainWindowLeft = x; }

    // The program chooser: prepares the application picked in the next chooser; an empty one
    // (or none prepared) cancels it. Every chooser shown is recorded.
    struct TChooserShown {
        QString FileName;
        QList<TDesktopApp> Candidates;
    };
    void AnswerApplication(const TDesktopApp& app) { FAppAnswers.enqueue(app); }
    const QList<TChooserShown>& ChoosersShown() const { return FChoosersShown; }

    int ShowMessageDialog(const QString& title, const QString& text, TMsgDlgType type, int x,
                          TMsgDlgButtons buttons) override;
    int ShowTaskDialog(const TTaskDialogContent& dialog) override;
    int ShowInputDialog(const TTaskDialogContent& dialog, const QString& editCaption, QString& text) override;
    int MainWindowLeft() const override { return FMainWindowLeft; }
    bool ChooseApplication(const QString& fileName, const QList<TDesktopApp>& candidates,
                           TDesktopApp& chosen) override;

private:
    struct TAnswer {
        int Result;
        QString Text;
    };
    TAnswer Next(int defaultResult);
    TShown& Record(TKind kind, const TTaskDialogContent& dialog);

    QQueue<TAnswer> FAnswers;
    QList<TShown> FShown;
    int FMainWindowLeft = -1;
    QQueue<TDesktopApp> FAppAnswers;
    QList<TChooserShown> FChoosersShown;
};

// Readable failure output for QCOMPARE on dialog kinds and icon kinds.
char* toString(TFakeUi::TKind kind);
char* toString(TMsgDlgType type);
