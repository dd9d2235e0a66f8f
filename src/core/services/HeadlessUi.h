#pragma once

#include "services/UiServices.h"

#include <QStringList>

// The UI services where nobody can answer (korctl, benchmarks): every message is kept as
// text, questions are declined (task dialogs get their default answer) and choosers are
// cancelled.
class THeadlessUi final : public IUiServices {
public:
    // Every message and question shown, as one text each (instruction and content).
    const QStringList& Messages() const { return FMessages; }

    int ShowMessageDialog(const QString& title, const QString& text, TMsgDlgType type, int x,
                          TMsgDlgButtons buttons) override;
    int ShowTaskDialog(const TTaskDialogContent& dialog) override;
    int ShowInputDialog(const TTaskDialogContent& dialog, const QString& editCaption, QString& text) override;
    int MainWindowLeft() const override { return -1; }
    bool ChooseApplication(const QString&, const QList<TDesktopApp>&, TDesktopApp&) override { return false; }
    QString ChooseFolder(const QString&, const QString&) override { return {}; }
    bool ChooseFiles(const QString&, const QString&, const QString&, const QString&, TFileChoice&) override {
        return false;
    }
    bool ChooseIcon(QString&) override { return false; }
    QString ClipboardText() const override { return FClipboard; }
    void SetClipboardText(const QString& text) override { FClipboard = text; }
    void StartInplaceEdit(TTreeNode*) override {}
    bool AskForExt(QString&, QString&, QString&) override { return false; }
    void SetUnattended() override {}

private:
    QStringList FMessages;
    QString FClipboard;
};
