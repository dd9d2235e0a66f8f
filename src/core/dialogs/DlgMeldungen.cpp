#include "dialogs/DlgMeldungen.h"

#include "dialogs/Meldungen.h"

namespace {

const QString NL = QStringLiteral("\r\n");

QList<TDlgButton> ConfirmButtons() {
    return {{QStringLiteral("Ja"), DlgResult::Yes}, {QStringLiteral("Nein"), DlgResult::No}};
}

TTaskDialogContent ConfirmContent(const QString& instruction, const QString& content) {
    TTaskDialogContent d;
    d.Type = TMsgDlgType::Question;
    d.Instruction = instruction;
    d.Content = content;
    d.Buttons = ConfirmButtons();
    d.DefaultResult = DlgResult::Yes;
    return d;
}

} // namespace

bool TDlgMeldungen::StandardDialog(int art, const QString& Value, const QString& Instruktion,
                                   const QString& ZusatzIn, TTaskDialogContent& dialog) {
    const QString Zusatz = ZusatzIn.isEmpty() ? QString() : NL + ZusatzIn;
    QString instruction;
    QString content;
    switch (art) {
    case 4:
        instruction = QStringLiteral("Datei nicht gefunden");
        content = QStringLiteral("Die Datei \r\n") + Value + NL +
                  QStringLiteral(" konnte nicht gefunden werden.") + Zusatz;
        break;
    case 5:
        instruction = QStringLiteral("Verzeichnis nicht gefunden");
        content = QStringLiteral("Das Verzeichnis \r\n") + Value + NL +
                  QStringLiteral(" konnte nicht gefunden werden.") + Zusatz;
        break;
    case 6:
        instruction = QStringLiteral("Unzulässige Zeichen in der Bezeichnung");
        content = QStringLiteral("Der Bezeichnung\r\n") + Value + NL +
                  QStringLiteral("enthält unzulässige Zeichen aus der Menge") + NL + InvalidNameChars() +
                  Zusatz;
        break;
    case 7:
        instruction = QStringLiteral("Doppelte Bezeichnung");
        content = QStringLiteral("Der Bezeichnung\r\n") + Value + NL + QStringLiteral("ist schon vergeben!");
        break;
    case 8:
        instruction = QStringLiteral("Fehler beim Löschen");
        content =
            QStringLiteral("Die Datei\r\n") + Value + NL + QStringLiteral("konnte nicht gelöscht werden!");
        break;
    case 9:
        instruction = QStringLiteral("Fehler beim Umbenennen");
        content = QStringLiteral("Die Datei\r\n") + Value + NL + QStringLiteral("konnte nicht nach") + NL +
                  Zusatz + NL + QStringLiteral("umbenannt werden!");
        break;
    case 10:
        instruction = QStringLiteral("Fehlende Verküpfung");
        content = QStringLiteral("Für die Dateiendung ") + Value + NL +
                  QStringLiteral("konnte kein verknüpftes Programm ermittelt werden!");
        break;
    case 51:
        instruction = Instruktion;
        content = Value;
        break;
    case 301:
        instruction = QStringLiteral("Keine Änderung möglich");
        content = QStringLiteral("Der Eintrag\r\n") + Value + NL + QStringLiteral("kann nicht ") + Zusatz +
                  QStringLiteral(" werden!");
        break;
    case 302:
        instruction = QStringLiteral("Eintrag nicht gefunden");
        content = QStringLiteral("Der Eintrag\r\n") + Value + NL +
                  QStringLiteral("kann nicht mehr gefunden werden!");
        break;
    default:
        return false;
    }
    dialog = TTaskDialogContent{};
    dialog.Type = TMsgDlgType::Error;
    dialog.Instruction = instruction;
    dialog.Content = content;
    dialog.Buttons = {{QStringLiteral("Abbruch"), DlgResult::Cancel}};
    dialog.DefaultResult = DlgResult::Cancel;
    return true;
}

bool TDlgMeldungen::ConfirmDialog(int art, const QString& Value, TTaskDialogContent& dialog) {
    const QString valuePart = Value.isEmpty() ? QStringLiteral(" ") : NL + Value + NL;
    switch (art) {
    case 303:
        dialog =
            ConfirmContent(QStringLiteral("Eintrag löschen"), QStringLiteral("Soll der Eintrag") + valuePart +
                                                                  QStringLiteral("gelöscht werden?"));
        return true;
    case 304:
        dialog = ConfirmContent(QStringLiteral("Einstellungen zurücksetzen"),
                                QStringLiteral("Sollen die Einstellungen") + valuePart +
                                    QStringLiteral("zurückgesetzt werden?"));
        return true;
    default:
        return false;
    }
}

void TDlgMeldungen::StandardMeldung(int art, const QString& Value, const QString& Instruktion,
                                    const QString& Zusatz) {
    TTaskDialogContent dialog;
    if (!StandardDialog(art, Value, Instruktion, Zusatz, dialog))
        return;
    dialog.Title = FTitle;
    FUi.ShowTaskDialog(dialog);
}

int TDlgMeldungen::Confirm(int art, const QString& Value, const QString&, const QString&) {
    TTaskDialogContent dialog;
    if (!ConfirmDialog(art, Value, dialog))
        return -1;
    dialog.Title = FTitle;
    return FUi.ShowTaskDialog(dialog);
}

int TDlgMeldungen::InputValue(const QString& aCaption, QString& Eingabe) {
    TTaskDialogContent dialog;
    dialog.Title = FTitle;
    dialog.Buttons = {{QStringLiteral("OK"), DlgResult::Ok}, {QStringLiteral("Abbruch"), DlgResult::Cancel}};
    dialog.DefaultResult = DlgResult::Ok;
    QString entered;
    const int result = FUi.ShowInputDialog(dialog, aCaption, entered);
    if (result == DlgResult::Ok)
        Eingabe = entered;
    return result;
}

int TDlgMeldungen::JSDialogConfirm(const QString& question) {
    TTaskDialogContent dialog = ConfirmContent(question, QString());
    dialog.Title = FTitle;
    return FUi.ShowTaskDialog(dialog);
}

QString TDlgMeldungen::SaveListQuestion(const QString& listName) {
    return QStringLiteral("Die Dokumentliste\r\n") + listName + NL + QStringLiteral("wurde modifiziert.") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("Soll diese gespeichert werden?");
}

QString TDlgMeldungen::DropQuestion(const QString& targetText, bool copy) {
    return QStringLiteral("Möchten Sie die Einträge\r\nnach ") + targetText + QStringLiteral(" ") +
           (copy ? QStringLiteral("kopieren") : QStringLiteral("verschieben")) + QStringLiteral("?");
}

QString TDlgMeldungen::RemoveSelectedQuestion() {
    return QStringLiteral("Sollen die selektierten Einträge\r\naus der Liste entfernt werden?");
}

QString TDlgMeldungen::SaveListFailedText(const QString& listName) {
    return QStringLiteral("Unbekannter Fehler beim Speichern der Liste\r\n") + listName + NL;
}

QString TDlgMeldungen::InternetLinkCaption() {
    return QStringLiteral("Parameter für Internetlink eingeben");
}
