#include "services/HeadlessUi.h"

namespace {

// A message without the line breaks the dialogs lay it out with.
QString OneText(const QString& instruction, const QString& content) {
    QString text = instruction.isEmpty() || content.isEmpty() ? instruction + content
                                                              : instruction + QStringLiteral(": ") + content;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return text.simplified();
}

} // namespace

int THeadlessUi::ShowMessageDialog(const QString&, const QString& text, TMsgDlgType, int,
                                   TMsgDlgButtons buttons) {
    FMessages.append(OneText({}, text));
    // Nobody agreed to anything: a question is declined.
    if (buttons.testFlag(TMsgDlgBtn::Cancel))
        return DlgResult::Cancel;
    if (buttons.testFlag(TMsgDlgBtn::No))
        return DlgResult::No;
    const QList<TDlgButton> set = MessageBoxButtons(buttons);
    return set.isEmpty() ? DlgResult::Ok : set.first().Result;
}

int THeadlessUi::ShowTaskDialog(const TTaskDialogContent& dialog) {
    FMessages.append(OneText(dialog.Instruction, dialog.Content));
    return dialog.DefaultResult == DlgResult::None ? DlgResult::Cancel : dialog.DefaultResult;
}

int THeadlessUi::ShowInputDialog(const TTaskDialogContent& dialog, const QString&, QString&) {
    FMessages.append(OneText(dialog.Instruction, dialog.Content));
    return DlgResult::Cancel;
}
