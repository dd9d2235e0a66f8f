#include "FakeUi.h"

#include <QTest>

const TFakeUi::TShown& TFakeUi::Last() const {
    static const TShown none;
    if (FShown.isEmpty()) {
        QTest::qFail("no dialog was shown", __FILE__, __LINE__);
        return none;
    }
    return FShown.last();
}

TFakeUi::TAnswer TFakeUi::Next(int defaultResult) {
    if (FAnswers.isEmpty())
        return {defaultResult, {}};
    return FAnswers.dequeue();
}

TFakeUi::TShown& TFakeUi::Record(TKind kind, const TTaskDialogContent& dialog) {
    TShown s;
    s.Kind = kind;
    s.Type = dialog.Type;
    s.Title = dialog.Title;
    s.Instruction = dialog.Instruction;
    s.Text = dialog.Content;
    s.Buttons = dialog.Buttons;
    s.DefaultResult = dialog.DefaultResult;
    FShown.append(s);
    return FShown.last();
}

int TFakeUi::ShowMessageDialog(const QString& title, const QString& text, TMsgDlgType type, int x,
                               TMsgDlgButtons buttons) {
    TTaskDialogContent d;
    d.Type = type;
    d.Title = title;
    d.Content = text;
    d.Buttons = MessageBoxButtons(buttons);
    d.DefaultResult = d.Buttons.isEmpty() ? DlgResult::None : d.Buttons.first().Result;
    TShown& s = Record(TKind::MessageBox, d);
    s.X = x;
    s.Result = Next(s.DefaultResult).Result;
    return s.Result;
}

int TFakeUi::ShowTaskDialog(const TTaskDialogContent& dialog) {
    TShown& s = Record(TKind::TaskDialog, dialog);
    s.Result = Next(dialog.DefaultResult).Result;
    return s.Result;
}

int TFakeUi::ShowInputDialog(const TTaskDialogContent& dialog, const QString& editCaption, QString& text) {
    TShown& s = Record(TKind::Input, dialog);
    s.EditCaption = editCaption;
    const TAnswer a = Next(dialog.DefaultResult);
    s.Result = a.Result;
    text = a.Text;
    return s.Result;
}

bool TFakeUi::ChooseApplication(const QString& fileName, const QList<TDesktopApp>& candidates,
                                TDesktopApp& chosen) {
    FChoosersShown.append({fileName, candidates});
    const TDesktopApp answer = FAppAnswers.isEmpty() ? TDesktopApp{} : FAppAnswers.dequeue();
    if (answer.IsEmpty())
        return false;
    chosen = answer;
    return true;
}

QString TFakeUi::ChooseFolder(const QString& title, const QString& startDir) {
    FFolderDialogs.append({title, startDir, {}, {}});
    return FFolderAnswers.isEmpty() ? QString() : FFolderAnswers.dequeue();
}

bool TFakeUi::ChooseFiles(const QString& title, const QString& startDir, const QString& fileName,
                          const QString& filter, TFileChoice& choice) {
    FFileDialogs.append({title, startDir, fileName, filter});
    if (FFileAnswers.isEmpty())
        return false;
    choice = FFileAnswers.dequeue();
    return true;
}

bool TFakeUi::ChooseIcon(QString& iconName) {
    ++FIconChoosers;
    if (FIconAnswers.isEmpty())
        return false;
    iconName = FIconAnswers.dequeue();
    return true;
}

bool TFakeUi::AskForExt(QString& ext, QString& pgm, QString& para) {
    FExtDialogs.append(ext);
    if (FExtAnswers.isEmpty())
        return false;
    const TExtAnswer a = FExtAnswers.dequeue();
    ext = a.Ext;
    pgm = a.Pgm;
    para = a.Para;
    return true;
}

char* toString(TFakeUi::TKind kind) {
    switch (kind) {
    case TFakeUi::TKind::MessageBox:
        return qstrdup("MessageBox");
    case TFakeUi::TKind::TaskDialog:
        return qstrdup("TaskDialog");
    case TFakeUi::TKind::Input:
        return qstrdup("Input");
    }
    return qstrdup("?");
}

char* toString(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::None:
        return qstrdup("None");
    case TMsgDlgType::Error:
        return qstrdup("Error");
    case TMsgDlgType::Information:
        return qstrdup("Information");
    case TMsgDlgType::Warning:
        return qstrdup("Warning");
    case TMsgDlgType::Question:
        return qstrdup("Question");
    }
    return qstrdup("?");
}
