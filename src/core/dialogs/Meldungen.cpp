#include "dialogs/Meldungen.h"

#include "services/UiServices.h"

namespace {

const QString NL = QStringLiteral("\r\n");

QString CatalogueText(int Nummer, const QString& Par1, const QString& Par2, const QString& Par3) {
    const QString aufbau = QStringLiteral("Fehlerhafter Aufbau der Tabelle\r\n");
    const QString notFound = QStringLiteral("konnte nicht gefunden werden!") + NL;
    // Numbers 4 and 5 add an optional hint in a paragraph of its own.
    const QString hint = Par3.isEmpty() ? QString() : NL + Par3 + NL;

    switch (Nummer) {
    case 1:
        return QStringLiteral("Die Tabelle\r\n") + Par1 + NL + QStringLiteral("konnte nicht mehr im") + NL +
               QStringLiteral("Tabellenverzeichnis gefunden werden!") + QStringLiteral("\r\n\r\n") +
               QStringLiteral("Wurde diese ggf. mittlerweile gelöscht oder umbenant?") + NL;
    case 2:
        return QStringLiteral("Keine Tabelle ausgewählt!");
    case 3:
        return Par1 + QStringLiteral(" müssen sich im Verzeichnis") + NL + Par2 + NL +
               QStringLiteral("befinden!") + QStringLiteral("\r\n\r\n") +
               QStringLiteral("Deshalb wird der Zugriff auf die Datei") + NL + Par3 + NL +
               QStringLiteral("verweigert!");
    case 4:
        return QStringLiteral("Die ") + Par1 + NL + Par2 + NL + notFound + hint;
    case 5:
        return QStringLiteral("Das Verzeichnis \r\n") + Par1 + NL + notFound + hint;
    case 6:
        return QStringLiteral("Der Name\r\n") + Par1 + NL +
               QStringLiteral("enthält unzulässige Zeichen aus der Menge") + NL + InvalidNameChars() + Par2 +
               NL;
    case 7:
        return QStringLiteral("Der Name\r\n") + Par1 + NL + QStringLiteral("ist schon vergeben!") + NL;
    case 8:
        return QStringLiteral("Die Datei\r\n") + Par1 + NL + QStringLiteral("konnte nicht gelöscht werden!") +
               NL;
    case 9:
        return QStringLiteral("Die Datei\r\n") + Par1 + NL + QStringLiteral("konnte nicht nach") + NL + Par2 +
               NL + QStringLiteral("umbenannt werden!") + NL;
    case 10:
        return QStringLiteral("Für die Dateiendung ") + Par1 + NL +
               QStringLiteral("konnte kein verknüpftes Programm ermittelt werden!") + NL;
    case 11:
        return QStringLiteral("Die Datei\r\n") + Par1 + NL + QStringLiteral("enthält keinen Text") + NL;
    case 12:
        return Par1 + NL + Par2 + NL + QStringLiteral("konnte nicht gefunden werden!") +
               QStringLiteral("\r\n\r\n") +
               QStringLiteral("Programmstart wird abgebrochen, da die Installation unvollständig ist!");
    case 13:
        return QStringLiteral("Das Verzeichnis bzw. die Datei\r\n") + Par1 + NL +
               QStringLiteral("kann nicht verarbeitet werden, da keine Netzwerkpfade zur Verfügung stehen!") +
               NL;
    case 14:
        return Par1 + NL + Par2 + NL + QStringLiteral("konnte nicht kopiert werden!") + NL;
    case 50:
    case 51:
        return Par1;
    case 100:
        return aufbau + Par1 + QStringLiteral("\r\n\r\n") + QStringLiteral("1. Zeile ungleich ") + Par2;
    case 101:
        return aufbau + QStringLiteral("\r\nZuwenig Parameter!");
    case 102:
        return aufbau + QStringLiteral("\r\nParameter ") + Par1 + QStringLiteral(" unbekannt!");
    case 103:
        return aufbau + QStringLiteral("\r\nParameter ") + Par1 + QStringLiteral(" ist keine Zahl!");
    case 104:
        return aufbau + QStringLiteral("\r\nParameter ") + Par1 +
               QStringLiteral(" ist kein einzelnes Zeichen!");
    case 105:
        return aufbau + QStringLiteral("\r\nKennung ") + Par1 + QStringLiteral(" muß nach der Kennung ") +
               Par2 + QStringLiteral(" folgen!");
    case 106:
        return aufbau + QStringLiteral("\r\nParameter ") + Par1 +
               QStringLiteral(" ausserhalb des Wertebereiches!") + NL + QStringLiteral("von ") + Par2 +
               QStringLiteral(" bis ") + Par3 + NL;
    case 202:
        return QStringLiteral("Keine (weitere) Fundstelle für den Text\r\n") + Par1 + NL;
    case 300:
        return QStringLiteral("Für den Eintrag\r\n") + Par1 + NL +
               QStringLiteral("haben Sie keine Schreibrechte!") + QStringLiteral("\r\n\r\n") +
               QStringLiteral("Deshalb kann dieser nicht verändert werden.") + NL;
    case 301:
        return QStringLiteral("Der Eintrag\r\n") + Par1 + NL + QStringLiteral("kann nicht ") + Par2 +
               QStringLiteral(" werden !") + NL;
    case 302:
        return QStringLiteral("Den Eintrag\r\n") + Par1 + NL + QStringLiteral("gibt es nicht (mehr)!") + NL;
    default:
        return QStringLiteral("Interner Programmierfehler:\r\n\r\nFehlernummer ") + QString::number(Nummer) +
               QStringLiteral(" unbekannt!") + QStringLiteral("\r\n\r\n") +
               QStringLiteral("Meldung vom Modul Fehler.Meldung");
    }
}

} // namespace

QString TMeldung::Text(int Nummer, const QString& Par1, const QString& Par2, const QString& Par3, int Zeile) {
    QString text = CatalogueText(Nummer, Par1, Par2, Par3);
    if (Zeile <= 0)
        text += NL;
    else
        text += QStringLiteral("\r\n\r\nFehler in Zeile ") + QString::number(Zeile);
    return text;
}

bool TMeldung::Error(int Nummer, const QString& Par1, const QString& Par2, const QString& Par3, int Zeile) {
    const TMsgDlgType type = Nummer == 50 ? TMsgDlgType::Information : TMsgDlgType::Error;
    FUi.ShowMessageDialog(FTitel, Text(Nummer, Par1, Par2, Par3, Zeile), type, FUi.MainWindowLeft(),
                          TMsgDlgBtn::Ok);
    return false;
}

QString InvalidNameChars() {
    return QStringLiteral("\\/:*?\"<>|");
}

bool IsValidName(const QString& Name, const QString& Extra) {
    const QString invalid = InvalidNameChars();
    for (const QChar c : Name) {
        if (c.unicode() <= 255 && invalid.contains(c))
            return false;
        if (Extra.contains(c))
            return false;
    }
    return true;
}
