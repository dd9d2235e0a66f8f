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

    // The folder and file dialogs: prepared answers in order; without one a dialog is cancelled.
    struct TChooserDialog {
        QString Title;
        QString StartDir;
        QString FileName; // file dialogs only
        QString Filter;   // file dialogs only
    };
    void AnswerFolder(const QString& folder) { FFolderAnswers.enqueue(folder); }
    void AnswerFiles(const QStringList& files, bool alt = false) { FFileAnswers.enqueue({files, alt}); }
    const QList<TChooserDialog>& FolderDialogs() const { return FFolderDialogs; }
    const QList<TChooserDialog>& FileDialogs() const { return FFileDialogs; }

    // The icon chooser: the prepared icon, or cancelled without one.
    void AnswerIcon(const QString& iconName) { FIconAnswers.enqueue(iconName); }
    int IconChoosersShown() const { return FIconChoosers; }

    // "Verknüpftes Programm auswählen": the prepared answer, or cancelled without one. The
    // extensions proposed to the dialog are recorded.
    struct TExtAnswer {
        QString Ext, Pgm, Para;
    };
    void AnswerExt(const TExtAnswer& answer) { FExtAnswers.enqueue(answer); }
    const QStringList& ExtDialogs() const { return FExtDialogs; }

    // The clipboard's text, shared by reading and writing.
    QString Clipboard;
    // The nodes the in-place editor was opened on.
    QList<TTreeNode*> InplaceEdits;
    bool IsUnattended = false;

    int ShowMessageDialog(const QString& title, const QString& text, TMsgDlgType type, int x,
                          TMsgDlgButtons buttons) override;
    int ShowTaskDialog(const TTaskDialogContent& dialog) override;
    int ShowInputDialog(const TTaskDialogContent& dialog, const QString& editCaption, QString& text) override;
    int MainWindowLeft() const override { return FMainWindowLeft; }
    bool ChooseApplication(const QString& fileName, const QList<TDesktopApp>& candidates,
                           TDesktopApp& chosen) override;
    QString ChooseFolder(const QString& title, const QString& startDir) override;
    bool ChooseFiles(const QString& title, const QString& startDir, const QString& fileName,
                     const QString& filter, TFileChoice& choice) override;
    bool ChooseIcon(QString& iconName) override;
    QString ClipboardText() const override { return Clipboard; }
    void SetClipboardText(const QString& text) override { Clipboard = text; }
    void StartInplaceEdit(TTreeNode* node) override { InplaceEdits.append(node); }
    bool AskForExt(QString& ext, QString& pgm, QString& para) override;
    void SetUnattended() override { IsUnattended = true; }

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
    QQueue<QString> FFolderAnswers;
    QQueue<TFileChoice> FFileAnswers;
    QList<TChooserDialog> FFolderDialogs;
    QList<TChooserDialog> FFileDialogs;
    QQueue<QString> FIconAnswers;
    int FIconChoosers = 0;
    QQueue<TExtAnswer> FExtAnswers;
    QStringList FExtDialogs;
};

// Readable failure output for QCOMPARE on dialog kinds and icon kinds.
char* toString(TFakeUi::TKind kind);
char* toString(TMsgDlgType type);
