/*
 * Checks the message dialogs against a fake UI that records each dialog shown and returns queued
 * answers. A TFakeUi is built, and TMeldung or TDlgMeldungen is given that UI. Each test then
 * reads back the recorded kind, type, title, texts, buttons, default result and position. The
 * table-driven cases in texts_data feed one dialog per row through texts(). The other slots cover
 * the answer queue, the input prompt, name validation and the pure placement function
 * CenterFormOnPanel, which works on a hand-filled TScreenLayout.
 */
#include "FakeUi.h"

#include "dialogs/CenterFormOnPanel.h"
#include "dialogs/DlgMeldungen.h"
#include "dialogs/Meldungen.h"

#include <QtTest>

namespace {

// Which routine a row of the text table calls.
enum class TCall { Meldung, Standard, Confirm, SaveQuestion, CopyQuestion, MoveQuestion, RemoveQuestion };

// Title is what TDlgMeldungen dialogs are expected to carry after SetTitle, while PgmName is
// passed to TMeldung and reappears as the message-box title, so the two must differ for the checks
// to tell them apart.
const QString Title = QStringLiteral("kor 3");
const QString PgmName = QStringLiteral("kor");
// A distinctive main-window left edge, so that a message box's X can be shown to come from the
// main window rather than from a default.
const int MainLeft = 1500;

} // namespace

// QFETCH and addColumn need both enums registered as metatypes; without this the data columns of
// type TCall and TMsgDlgType do not compile.
Q_DECLARE_METATYPE(TCall)
Q_DECLARE_METATYPE(TMsgDlgType)

class TstMeldungen : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void unknownKindsShowNothing();
    void confirmReturnsTheAnswer();
    void inputValue();
    void meldungBeforeMainWindow();
    void titleGoesToEveryDialog();
    void fixedTexts();
    void invalidNameChars();
    void isValidName_data();
    void isValidName();
    void centerFormOnPanel_data();
    void centerFormOnPanel();
};

// Each row names the routine to call and its arguments, then the dialog type, instruction line and
// body text expected in the single recorded dialog; buttons and title are not columns because
// texts() derives them from the routine.
void TstMeldungen::texts_data() {
    QTest::addColumn<TCall>("call");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("p1");
    QTest::addColumn<QString>("p2");
    QTest::addColumn<QString>("p3");
    QTest::addColumn<int>("zeile");
    QTest::addColumn<TMsgDlgType>("type");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("text");

    // row appends one data row in column order, and the M and S helpers fill the columns that
    // their routine leaves fixed.
    const auto E = TMsgDlgType::Error;
    const auto row = [](const char* name, TCall call, int nr, const QString& p1, const QString& p2,
                        const QString& p3, int zeile, TMsgDlgType type, const QString& instr,
                        const QString& text) {
        QTest::newRow(name) << call << nr << p1 << p2 << p3 << zeile << type << instr << text;
    };
    // Catalogue rows go through TMeldung::Error, which shows no instruction line, so that column
    // is left empty; the type defaults to Error and only rows like E50 pass another.
    const auto M = [&](const char* name, int nr, const QString& p1, const QString& p2, const QString& p3,
                       int zeile, const QString& text, TMsgDlgType type = TMsgDlgType::Error) {
        row(name, TCall::Meldung, nr, p1, p2, p3, zeile, type, QString(), text);
    };

    // The numbered catalogue.
    M("E1", 1, "Adressen", "", "", 0,
      "Die Tabelle\r\nAdressen\r\nkonnte nicht mehr im\r\nTabellenverzeichnis gefunden werden!\r\n\r\n"
      "Wurde diese ggf. mittlerweile gelöscht oder umbenant?\r\n\r\n");
    M("E2", 2, "", "", "", 0, "Keine Tabelle ausgewählt!\r\n");
    M("E3", 3, "Tabellen", "/daten", "/x/t.dat", 0,
      "Tabellen müssen sich im Verzeichnis\r\n/daten\r\nbefinden!\r\n\r\n"
      "Deshalb wird der Zugriff auf die Datei\r\n/x/t.dat\r\nverweigert!\r\n");
    M("E4", 4, "Datei bzw. das Verzeichnis", "/home/a.txt", "", 0,
      "Die Datei bzw. das Verzeichnis\r\n/home/a.txt\r\nkonnte nicht gefunden werden!\r\n\r\n");
    // The same number 4 with a third parameter expects that text as an extra paragraph, followed
    // by another blank line, after the fixed sentence.
    M("E4 with hint", 4, "Datei", "/home/a.txt", "Hinweis", 0,
      "Die Datei\r\n/home/a.txt\r\nkonnte nicht gefunden werden!\r\n\r\nHinweis\r\n\r\n");
    // Message 5 only uses p1 and p3; "ignored" in p2 must not appear anywhere in the text.
    M("E5", 5, "/srv/daten", "ignored", "", 0,
      "Das Verzeichnis \r\n/srv/daten\r\nkonnte nicht gefunden werden!\r\n\r\n");
    M("E5 with hint", 5, "/srv/daten", "", "Hinweis", 0,
      "Das Verzeichnis \r\n/srv/daten\r\nkonnte nicht gefunden werden!\r\n\r\nHinweis\r\n\r\n");
    M("E6", 6, "a|b", "[]@=", "", 0,
      "Der Name\r\na|b\r\nenthält unzulässige Zeichen aus der Menge\r\n\\/:*?\"<>|[]@=\r\n\r\n");
    M("E7", 7, "Anna", "", "", 0, "Der Name\r\nAnna\r\nist schon vergeben!\r\n\r\n");
    // A positive line number adds a blank line and "Fehler in Zeile 3" after the usual text, with
    // no trailing line break.
    M("E7 line 3", 7, "Anna", "", "", 3,
      "Der Name\r\nAnna\r\nist schon vergeben!\r\n\r\n\r\nFehler in Zeile 3");
    M("E8", 8, "Std-A.Liste", "", "", 0, "Die Datei\r\nStd-A.Liste\r\nkonnte nicht gelöscht werden!\r\n\r\n");
    M("E9", 9, "alt", "neu", "", 0,
      "Die Datei\r\nalt\r\nkonnte nicht nach\r\nneu\r\numbenannt werden!\r\n\r\n");
    M("E10", 10, ".pdf", "", "", 0,
      "Für die Dateiendung .pdf\r\nkonnte kein verknüpftes Programm ermittelt werden!\r\n\r\n");
    M("E11", 11, "leer.txt", "", "", 0, "Die Datei\r\nleer.txt\r\nenthält keinen Text\r\n\r\n");
    M("E12", 12, "Die Datei", "/opt/kor/System/Bilder/korlogo.bmp", "", 0,
      "Die Datei\r\n/opt/kor/System/Bilder/korlogo.bmp\r\nkonnte nicht gefunden werden!\r\n\r\n"
      "Programmstart wird abgebrochen, da die Installation unvollständig ist!\r\n");
    M("E13", 13, "//srv/a", "", "", 0,
      "Das Verzeichnis bzw. die Datei\r\n//srv/a\r\n"
      "kann nicht verarbeitet werden, da keine Netzwerkpfade zur Verfügung stehen!\r\n\r\n");
    M("E14", 14, "quelle", "ziel", "", 0, "quelle\r\nziel\r\nkonnte nicht kopiert werden!\r\n\r\n");
    // 50 and 51 show p1 as the whole text; 50 is the only catalogue row expected as an Information
    // dialog.
    M("E50", 50, "Alles gut", "", "", 0, "Alles gut\r\n", TMsgDlgType::Information);
    M("E51", 51, "Nicht gut", "", "", 0, "Nicht gut\r\n");
    M("E100", 100, "T.tab", "KOR", "", 0,
      "Fehlerhafter Aufbau der Tabelle\r\nT.tab\r\n\r\n1. Zeile ungleich KOR\r\n");
    M("E101", 101, "", "", "", 0, "Fehlerhafter Aufbau der Tabelle\r\n\r\nZuwenig Parameter!\r\n");
    M("E102", 102, "X", "", "", 0, "Fehlerhafter Aufbau der Tabelle\r\n\r\nParameter X unbekannt!\r\n");
    M("E103", 103, "X", "", "", 0, "Fehlerhafter Aufbau der Tabelle\r\n\r\nParameter X ist keine Zahl!\r\n");
    M("E104", 104, "X", "", "", 0,
      "Fehlerhafter Aufbau der Tabelle\r\n\r\nParameter X ist kein einzelnes Zeichen!\r\n");
    M("E105", 105, "A", "B", "", 0,
      "Fehlerhafter Aufbau der Tabelle\r\n\r\nKennung A muß nach der Kennung B folgen!\r\n");
    M("E106", 106, "P", "1", "9", 0,
      "Fehlerhafter Aufbau der Tabelle\r\n\r\nParameter P ausserhalb des Wertebereiches!\r\nvon 1 bis "
      "9\r\n\r\n");
    M("E202", 202, "abc", "", "", 0, "Keine (weitere) Fundstelle für den Text\r\nabc\r\n\r\n");
    M("E300", 300, "Eintrag", "", "", 0,
      "Für den Eintrag\r\nEintrag\r\nhaben Sie keine Schreibrechte!\r\n\r\n"
      "Deshalb kann dieser nicht verändert werden.\r\n\r\n");
    M("E301", 301, "Eintrag", "gelöscht", "", 0,
      "Der Eintrag\r\nEintrag\r\nkann nicht gelöscht werden !\r\n\r\n");
    M("E302", 302, "Eintrag", "", "", 0, "Den Eintrag\r\nEintrag\r\ngibt es nicht (mehr)!\r\n\r\n");
    // Numbers missing from the catalogue, 999 here and 0 below, expect the internal-error text
    // that quotes the number.
    M("E999", 999, "", "", "", 0,
      "Interner Programmierfehler:\r\n\r\nFehlernummer 999 unbekannt!\r\n\r\nMeldung vom Modul "
      "Fehler.Meldung\r\n");
    M("E0", 0, "x", "", "", 0,
      "Interner Programmierfehler:\r\n\r\nFehlernummer 0 unbekannt!\r\n\r\nMeldung vom Modul "
      "Fehler.Meldung\r\n");
    M("negative line", 2, "", "", "", -4, "Keine Tabelle ausgewählt!\r\n");
    // The line suffix combines with a multi-paragraph text: it follows the final line break of the
    // message.
    M("E12 line 12", 12, "Die Datei", "x", "", 12,
      "Die Datei\r\nx\r\nkonnte nicht gefunden werden!\r\n\r\n"
      "Programmstart wird abgebrochen, da die Installation unvollständig ist!\r\n\r\nFehler in Zeile 12");

    // Standard message kinds: Value, Instruktion, Zusatz.
    const auto S = [&](const char* name, int art, const QString& value, const QString& instr,
                       const QString& zusatz, const QString& expInstr, const QString& text) {
        // Standard rows map value, instruction and extra text onto p1, p2 and p3; every expected
        // type is Error, and the expected instruction is the one the kind supplies unless the
        // caller passes its own.
        row(name, TCall::Standard, art, value, instr, zusatz, 0, E, expInstr, text);
    };
    S("S4", 4, "/home/a.txt", "", "", "Datei nicht gefunden",
      "Die Datei \r\n/home/a.txt\r\n konnte nicht gefunden werden.");
    // An extra text is appended on its own line after the fixed sentence.
    S("S4 Zusatz", 4, "/home/a.txt", "", "Mehr", "Datei nicht gefunden",
      "Die Datei \r\n/home/a.txt\r\n konnte nicht gefunden werden.\r\nMehr");
    S("S5", 5, "/srv", "", "", "Verzeichnis nicht gefunden",
      "Das Verzeichnis \r\n/srv\r\n konnte nicht gefunden werden.");
    S("S5 refresh", 5, "/srv", "", "Verzeichnis wird aktualisiert!", "Verzeichnis nicht gefunden",
      "Das Verzeichnis \r\n/srv\r\n konnte nicht gefunden werden.\r\nVerzeichnis wird aktualisiert!");
    // For kind 6 the extra text is a further set of forbidden characters, printed on its own line
    // after the fixed set; with no extra set, the line is absent.
    S("S6", 6, "a[b", "", "[]@=", "Unzulässige Zeichen in der Bezeichnung",
      "Der Bezeichnung\r\na[b\r\nenthält unzulässige Zeichen aus der Menge\r\n\\/:*?\"<>|\r\n[]@=");
    S("S6 no extra", 6, "a|b", "", "", "Unzulässige Zeichen in der Bezeichnung",
      "Der Bezeichnung\r\na|b\r\nenthält unzulässige Zeichen aus der Menge\r\n\\/:*?\"<>|");
    // Kind 7 takes no extra text, so "ignoriert" must not reach the body.
    S("S7", 7, "Anna", "", "ignoriert", "Doppelte Bezeichnung",
      "Der Bezeichnung\r\nAnna\r\nist schon vergeben!");
    S("S8", 8, "Std-A.Liste", "", "", "Fehler beim Löschen",
      "Die Datei\r\nStd-A.Liste\r\nkonnte nicht gelöscht werden!");
    // Kind 9 puts the new name after an empty line, unlike message 9 of the catalogue.
    S("S9", 9, "Std-A.Liste", "", "Std-B.Liste", "Fehler beim Umbenennen",
      "Die Datei\r\nStd-A.Liste\r\nkonnte nicht nach\r\n\r\nStd-B.Liste\r\numbenannt werden!");
    S("S10", 10, "pdf", "", "", "Fehlende Verküpfung",
      "Für die Dateiendung pdf\r\nkonnte kein verknüpftes Programm ermittelt werden!");
    // Kind 51 shows the value as the body and the caller's instruction unchanged; with an empty
    // instruction the instruction line stays empty.
    S("S51", 51, "Für diesen Eintrag haben\r\nSie keine Schreibrechte", "Fehlende Rechte", "",
      "Fehlende Rechte", "Für diesen Eintrag haben\r\nSie keine Schreibrechte");
    S("S51 no instruction", 51, "Eintrag kann nicht\r\neditiert werden!", "", "", "",
      "Eintrag kann nicht\r\neditiert werden!");
    // A lone carriage return in the value passes through unchanged and is not turned into CR LF.
    S("S51 lone CR", 51, "Die Liste Projekte\rexistiert schon!", "Doppelte Bezeichnung", "",
      "Doppelte Bezeichnung", "Die Liste Projekte\rexistiert schon!");
    // For kind 301 the extra text is the verb spliced into the sentence.
    S("S301", 301, "Knoten", "", "umbenannt", "Keine Änderung möglich",
      "Der Eintrag\r\nKnoten\r\nkann nicht \r\numbenannt werden!");
    S("S302", 302, "Liste|Gruppe|Eintrag", "", "", "Eintrag nicht gefunden",
      "Der Eintrag\r\nListe|Gruppe|Eintrag\r\nkann nicht mehr gefunden werden!");

    // Confirmations.
    const auto Q = TMsgDlgType::Question;
    // Confirm only uses the first parameter; the other two are filled to show they do not leak
    // into the text.
    row("C303", TCall::Confirm, 303, "Anna", "unused", "unused", 0, Q, "Eintrag löschen",
        "Soll der Eintrag\r\nAnna\r\ngelöscht werden?");
    // With an empty name the question collapses to one line without the name block.
    row("C303 empty", TCall::Confirm, 303, "", "", "", 0, Q, "Eintrag löschen",
        "Soll der Eintrag gelöscht werden?");
    row("C304", TCall::Confirm, 304, "Programme", "", "", 0, Q, "Einstellungen zurücksetzen",
        "Sollen die Einstellungen\r\nProgramme\r\nzurückgesetzt werden?");
    row("C304 empty", TCall::Confirm, 304, "", "", "", 0, Q, "Einstellungen zurücksetzen",
        "Sollen die Einstellungen zurückgesetzt werden?");

    // The main window's questions: all in the instruction line.
    row("save list", TCall::SaveQuestion, 0, "Projekte", "", "", 0, Q,
        "Die Dokumentliste\r\nProjekte\r\nwurde modifiziert.\r\n\r\nSoll diese gespeichert werden?", "");
    // These questions come from static builders and are passed to JSDialogConfirm, which puts the
    // whole question in the instruction line and leaves the body empty.
    row("drop copy", TCall::CopyQuestion, 0, "Gruppe", "", "", 0, Q,
        "Möchten Sie die Einträge\r\nnach Gruppe kopieren?", "");
    row("drop move", TCall::MoveQuestion, 0, "Gruppe", "", "", 0, Q,
        "Möchten Sie die Einträge\r\nnach Gruppe verschieben?", "");
    row("remove selected", TCall::RemoveQuestion, 0, "", "", "", 0, Q,
        "Sollen die selektierten Einträge\r\naus der Liste entfernt werden?", "");
}

// Runs one row against a fresh fake UI and dialog object, then checks that exactly one dialog was
// recorded with the expected fields.
void TstMeldungen::texts() {
    QFETCH(TCall, call);
    QFETCH(int, number);
    QFETCH(QString, p1);
    QFETCH(QString, p2);
    QFETCH(QString, p3);
    QFETCH(int, zeile);
    QFETCH(TMsgDlgType, type);
    QFETCH(QString, instruction);
    QFETCH(QString, text);

    // The main window's left edge is set before any call so that a message box can be placed from
    // it.
    TFakeUi ui;
    ui.SetMainWindowLeft(MainLeft);
    TDlgMeldungen dlg(ui);
    dlg.SetTitle(Title);

    // Defaults describe a task dialog under Title; each case below overrides only what its routine
    // changes, and an empty button list means the yes/no defaults further down.
    QList<TDlgButton> buttons;
    QString title = Title;
    int defaultResult = DlgResult::None;
    TFakeUi::TKind kind = TFakeUi::TKind::TaskDialog;
    switch (call) {
    case TCall::Meldung:
        // Error returns false, and its message box uses the program name as title and a single OK
        // button as default, rather than the dialog object's title.
        QCOMPARE(TMeldung(ui, PgmName).Error(number, p1, p2, p3, zeile), false);
        kind = TFakeUi::TKind::MessageBox;
        title = PgmName;
        buttons = {{"OK", DlgResult::Ok}};
        defaultResult = DlgResult::Ok;
        break;
    case TCall::Standard:
        // Standard messages offer only "Abbruch", which is also the default result.
        dlg.StandardMeldung(number, p1, p2, p3);
        buttons = {{"Abbruch", DlgResult::Cancel}};
        defaultResult = DlgResult::Cancel;
        break;
    case TCall::Confirm:
        // No answer is queued, so the call must return the dialog's default, Yes, which the button
        // check below expects.
        QCOMPARE(dlg.Confirm(number, p1, p2, p3), DlgResult::Yes);
        break;
    case TCall::SaveQuestion:
        dlg.JSDialogConfirm(TDlgMeldungen::SaveListQuestion(p1));
        break;
    case TCall::CopyQuestion:
        dlg.JSDialogConfirm(TDlgMeldungen::DropQuestion(p1, true));
        break;
    case TCall::MoveQuestion:
        dlg.JSDialogConfirm(TDlgMeldungen::DropQuestion(p1, false));
        break;
    case TCall::RemoveQuestion:
        dlg.JSDialogConfirm(TDlgMeldungen::RemoveSelectedQuestion());
        break;
    }
    // Confirm and the three question routines share the Ja/Nein buttons with Yes as default, so
    // they are filled in here once.
    if (buttons.isEmpty()) {
        buttons = {{"Ja", DlgResult::Yes}, {"Nein", DlgResult::No}};
        defaultResult = DlgResult::Yes;
    }

    // Exactly one dialog per call: a second recorded dialog or none at all fails here before the
    // field checks.
    QCOMPARE(ui.Count(), 1);
    const TFakeUi::TShown& shown = ui.Last();
    QCOMPARE(shown.Kind, kind);
    QCOMPARE(shown.Type, type);
    QCOMPARE(shown.Title, title);
    QCOMPARE(shown.Instruction, instruction);
    QCOMPARE(shown.Text, text);
    QCOMPARE(shown.Buttons, buttons);
    QCOMPARE(shown.DefaultResult, defaultResult);
    // Only message boxes are placed from the main window; task dialogs are not checked for
    // position.
    if (kind == TFakeUi::TKind::MessageBox)
        QCOMPARE(shown.X, MainLeft);
}

// StandardMeldung ignores kinds outside its own table, including the confirm kinds 303 and 304,
// and Confirm returns -1 for any kind that is not a confirm kind; neither may show a dialog.
void TstMeldungen::unknownKindsShowNothing() {
    TFakeUi ui;
    TDlgMeldungen dlg(ui);
    for (int art : {0, 1, 42, 50, 303, 304}) {
        dlg.StandardMeldung(art, "x", "y", "z");
    }
    for (int art : {0, 4, 42, 51, 302}) {
        QCOMPARE(dlg.Confirm(art, "x"), -1);
    }
    QCOMPARE(ui.Count(), 0);
}

// Queued answers are consumed in order by Confirm and JSDialogConfirm alike, one per dialog; a
// Cancel answer stands for a dialog closed without a button and is passed through unchanged.
void TstMeldungen::confirmReturnsTheAnswer() {
    TFakeUi ui;
    TDlgMeldungen dlg(ui);
    ui.Answer(DlgResult::No);
    ui.Answer(DlgResult::Cancel); // closed without a button
    ui.Answer(DlgResult::Yes);
    QCOMPARE(dlg.Confirm(303, "a"), DlgResult::No);
    QCOMPARE(dlg.Confirm(304, "b"), DlgResult::Cancel);
    QCOMPARE(dlg.JSDialogConfirm("Frage?"), DlgResult::Yes);
    // No answer left over shows that each of the three calls took exactly one.
    QCOMPARE(ui.PendingAnswers(), 0);
    QCOMPARE(ui.Count(), 3);
}

// InputValue shows the caption as the edit field's label with an empty instruction and OK/Abbruch
// buttons, and writes the typed text into the caller's string only when the answer is Ok.
void TstMeldungen::inputValue() {
    TFakeUi ui;
    TDlgMeldungen dlg(ui);
    dlg.SetTitle(Title);

    // The starting value must be replaced by the queued input on Ok.
    QString eingabe = "vorher";
    ui.AnswerInput(DlgResult::Ok, "suchwort");
    QCOMPARE(dlg.InputValue("https://example.org/?q=###", eingabe), DlgResult::Ok);
    QCOMPARE(eingabe, QString("suchwort"));
    const TFakeUi::TShown& shown = ui.Last();
    QCOMPARE(shown.Kind, TFakeUi::TKind::Input);
    QCOMPARE(shown.Title, Title);
    QCOMPARE(shown.EditCaption, QString("https://example.org/?q=###"));
    QCOMPARE(shown.Instruction, QString());
    const QList<TDlgButton> buttons{{"OK", DlgResult::Ok}, {"Abbruch", DlgResult::Cancel}};
    QCOMPARE(shown.Buttons, buttons);

    // A cancelled prompt leaves the caller's text alone, whatever was typed.
    ui.AnswerInput(DlgResult::Cancel, "verworfen");
    // The fixed internet-link caption is checked through the prompt it labels.
    QCOMPARE(dlg.InputValue(TDlgMeldungen::InternetLinkCaption(), eingabe), DlgResult::Cancel);
    QCOMPARE(eingabe, QString("suchwort"));
    QCOMPARE(ui.Last().EditCaption, QString("Parameter für Internetlink eingeben"));
}

// With no main window position set, the fake UI reports -1 as the left edge, and the message box
// is expected to take that X as it is.
void TstMeldungen::meldungBeforeMainWindow() {
    TFakeUi ui; // no main window yet
    QVERIFY(!TMeldung(ui, PgmName).Error(12, "Die Datei", "/x"));
    QCOMPARE(ui.Last().X, -1);
}

// SetTitle applies to dialogs shown after it; the first dialog keeps "Erst", and every kind of
// dialog shown later carries the new title.
void TstMeldungen::titleGoesToEveryDialog() {
    TFakeUi ui;
    TDlgMeldungen dlg(ui);
    dlg.SetTitle("Erst");
    dlg.StandardMeldung(4, "a");
    dlg.SetTitle(Title);
    dlg.StandardMeldung(4, "a");
    dlg.Confirm(303, "a");
    QString s;
    dlg.InputValue("c", s);
    dlg.JSDialogConfirm("q");
    QCOMPARE(ui.Shown().at(0).Title, QString("Erst"));
    for (int i = 1; i < ui.Count(); ++i)
        QCOMPARE(ui.Shown().at(i).Title, Title);
}

// The save-failure text ends with a line break after the list name.
void TstMeldungen::fixedTexts() {
    QCOMPARE(TDlgMeldungen::SaveListFailedText("Projekte"),
             QString("Unbekannter Fehler beim Speichern der Liste\r\nProjekte\r\n"));
}

// The base set of characters forbidden in names, before any extra set from the caller.
void TstMeldungen::invalidNameChars() {
    QCOMPARE(InvalidNameChars(), QString("\\/:*?\"<>|"));
}

// Rows pair a name and an extra set of forbidden characters with the expected result; an empty
// name is valid, since it holds no forbidden character.
void TstMeldungen::isValidName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<bool>("valid");

    QTest::newRow("plain") << "Notizen 2024"
                           << "" << true;
    QTest::newRow("empty") << ""
                           << "" << true;
    const QString invalid = "\\/:*?\"<>|";
    // One row per base character, each placed between two letters so that the whole string is
    // searched, not only its first character.
    for (const QChar c : invalid)
        QTest::newRow(qPrintable(QString("char ") + c)) << QString("a") + c + "b"
                                                        << "" << false;
    // Brackets, @ and = are only forbidden when passed in the extra set.
    QTest::newRow("bracket, no extra") << "a[b"
                                       << "" << true;
    QTest::newRow("bracket with extra") << "a[b"
                                        << "[]@=" << false;
    QTest::newRow("at sign with extra") << "mail@host"
                                        << "[]@=" << false;
    QTest::newRow("equals with extra") << "a=b"
                                       << "[]@=" << false;
    // Characters outside Latin-1 count as forbidden only when the extra set lists them.
    QTest::newRow("euro") << QString::fromUtf8("Preis 5€") << "" << true;
    QTest::newRow("euro in extra") << QString::fromUtf8("Preis 5€") << QString::fromUtf8("€") << false;
    // Characters above 255 whose low byte is a forbidden character are fine.
    QTest::newRow("U+015C") << QString(QChar(0x015C)) << "" << true;
    QTest::newRow("U+017C") << QString("a") + QChar(0x017C) << "" << true;
    // Umlauts are allowed even with the extra set present.
    QTest::newRow("umlauts") << QString::fromUtf8("Größe") << "[]@=" << true;
}

// Calls the global function so that no member of the test class with the same name is picked up.
void TstMeldungen::isValidName() {
    QFETCH(QString, name);
    QFETCH(QString, extra);
    QFETCH(bool, valid);
    QCOMPARE(::IsValidName(name, extra), valid);
}

// Layout columns describe the monitor count, one monitor's size, the desktop width and the work
// area. Then come the form's size, the requested x and the mouse x, and the expected left and top.
// Expected tops are always (work-area height - form height) / 2, truncated; for example, 4:3 gives
// (728 - 200) / 2 = 264.
void TstMeldungen::centerFormOnPanel_data() {
    QTest::addColumn<int>("monitors");
    QTest::addColumn<int>("screenW");
    QTest::addColumn<int>("screenH");
    QTest::addColumn<int>("desktopW");
    QTest::addColumn<int>("waLeft");
    QTest::addColumn<int>("waW");
    QTest::addColumn<int>("waH");
    QTest::addColumn<int>("formW");
    QTest::addColumn<int>("formH");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("mouseX");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");

    // 4:3 is one panel.
    QTest::newRow("4:3") << 1 << 1024 << 768 << 1024 << 0 << 1024 << 728 << 400 << 200 << 100 << 0 << 312
                         << 264;
    // x = 5000 lies past the only panel; the expected left is the work area's right limit, 1024 -
    // 400 = 624, instead of a position on a panel further right.
    QTest::newRow("4:3 x far right clamps")
        << 1 << 1024 << 768 << 1024 << 0 << 1024 << 728 << 400 << 200 << 5000 << 0 << 624 << 264;
    // 16:9 is one panel; a top of 369.5 truncates.
    QTest::newRow("16:9") << 1 << 1920 << 1080 << 1920 << 0 << 1920 << 1040 << 500 << 301 << 1900 << 0 << 710
                          << 369;
    // An x equal to the panel width still counts as the first panel: (1920 - 500) / 2 = 710.
    QTest::newRow("16:9 x = panel width")
        << 1 << 1920 << 1080 << 1920 << 0 << 1920 << 1040 << 500 << 301 << 1920 << 0 << 710 << 369;
    // 21:9 is two panels of 1280.
    QTest::newRow("21:9 x on first panel")
        << 1 << 2560 << 1080 << 2560 << 0 << 2560 << 1040 << 400 << 200 << 1280 << 0 << 440 << 420;
    // Two panels of 2560 / 2 = 1280: x = 1280 stays on the first, left (1280 - 400) / 2 = 440, and
    // x = 1281 moves to the second, left 1280 + 440 = 1720.
    QTest::newRow("21:9 x on second panel")
        << 1 << 2560 << 1080 << 2560 << 0 << 2560 << 1040 << 400 << 200 << 1281 << 0 << 1720 << 420;
    // (1280 - 401) / 2 = 439.5 is truncated to 439.
    QTest::newRow("21:9 odd difference truncates")
        << 1 << 2560 << 1080 << 2560 << 0 << 2560 << 1040 << 401 << 200 << 100 << 0 << 439 << 420;
    // 3440 wide gives two panels of 1720; x = 3000 is on the second, so left = 1720 + (1720 - 400)
    // / 2 = 2380.
    QTest::newRow("3440x1440 two panels")
        << 1 << 3440 << 1440 << 3440 << 0 << 3440 << 1400 << 400 << 200 << 3000 << 0 << 2380 << 600;
    // 32:9 is three panels of 5120 div 3 = 1706.
    QTest::newRow("32:9 third panel")
        << 1 << 5120 << 1440 << 5120 << 0 << 5120 << 1400 << 400 << 300 << 4000 << 0 << 4065 << 550;
    // Panel 2 of 1706 wide starts at 1706, so left = 1706 + (1706 - 400) / 2 = 2359; the third row
    // above gives 3412 + 653 = 4065.
    QTest::newRow("32:9 middle panel")
        << 1 << 5120 << 1440 << 5120 << 0 << 5120 << 1400 << 400 << 300 << 2000 << 0 << 2359 << 550;
    // Ratio 1.5 (rounds to 2 panels) against just below it (1 panel).
    QTest::newRow("2000x1000 two panels")
        << 1 << 2000 << 1000 << 2000 << 0 << 2000 << 1000 << 400 << 200 << 1500 << 0 << 1300 << 400;
    // With two panels of 1000, x = 1500 is on the second: 1000 + 300 = 1300; at 1999 wide there is
    // one panel, so (1999 - 400) / 2 = 799.
    QTest::newRow("1999x1000 one panel")
        << 1 << 1999 << 1000 << 1999 << 0 << 1999 << 1000 << 400 << 200 << 1500 << 0 << 799 << 400;
    // Portrait stays one panel: left (1080 - 400) / 2 = 340, top (1880 - 200) / 2 = 840.
    QTest::newRow("portrait") << 1 << 1080 << 1920 << 1080 << 0 << 1080 << 1880 << 400 << 200 << 500 << 0
                              << 340 << 840;
    // Two monitors: one panel each, whatever their shape.
    QTest::newRow("2 monitors second")
        << 2 << 1920 << 1080 << 3840 << 0 << 3840 << 1040 << 400 << 200 << 2500 << 0 << 2680 << 420;
    // With several monitors each screen width is one panel: x = 1100 falls on the second 1024
    // panel, 1024 + 312 = 1336.
    QTest::newRow("2 monitors 4:3 second")
        << 2 << 1024 << 768 << 2048 << 0 << 2048 << 728 << 400 << 200 << 1100 << 0 << 1336 << 264;
    // The panel position 1920 + 760 = 2680 lies beyond a work area covering only the first
    // monitor, so left is clamped to 1920 - 400 = 1520.
    QTest::newRow("2 monitors, work area of the first only")
        << 2 << 1920 << 1080 << 3840 << 0 << 1920 << 1040 << 400 << 200 << 2500 << 0 << 1520 << 420;
    // Third monitor starts at 3840: 3840 + (1920 - 400) / 2 = 4600.
    QTest::newRow("3 monitors third")
        << 3 << 1920 << 1080 << 5760 << 0 << 5760 << 1040 << 400 << 200 << 5000 << 0 << 4600 << 420;
    // -1 stands for the mouse position.
    QTest::newRow("x -1 mouse on second panel")
        << 1 << 2560 << 1080 << 2560 << 0 << 2560 << 1040 << 400 << 200 << -1 << 2000 << 1720 << 420;
    // x = -1 takes the panel from mouseX instead: 100 picks the first panel, and a negative mouse
    // position also falls back to the first.
    QTest::newRow("x -1 mouse on first panel")
        << 1 << 2560 << 1080 << 2560 << 0 << 2560 << 1040 << 400 << 200 << -1 << 100 << 440 << 420;
    QTest::newRow("x -1 mouse negative")
        << 1 << 2560 << 1080 << 2560 << 0 << 2560 << 1040 << 400 << 200 << -1 << -300 << 440 << 420;
    // Other values up to 0 mean the first panel; the mouse is not consulted.
    QTest::newRow("x 0") << 1 << 2560 << 1080 << 2560 << 0 << 2560 << 1040 << 400 << 200 << 0 << 2000 << 440
                         << 420;
    // For x = 0 and x = -50 the expected left is the first panel's 440 although mouseX = 2000
    // would select the second.
    QTest::newRow("x -50") << 1 << 2560 << 1080 << 2560 << 0 << 2560 << 1040 << 400 << 200 << -50 << 2000
                           << 440 << 420;
    // Clamping: a form wider than its panel, and a dock on the left.
    QTest::newRow("wider than panel clamps to left edge")
        << 1 << 2560 << 1080 << 2560 << 0 << 2560 << 1040 << 1400 << 200 << 100 << 0 << 0 << 420;
    // The centred left (1024 - 900) / 2 = 62 lies left of the work area starting at 64, so it is
    // raised to 64; the row above clamps -60 to 0 the same way.
    QTest::newRow("dock on the left")
        << 1 << 1024 << 768 << 1024 << 64 << 960 << 768 << 900 << 200 << 10 << 0 << 64 << 284;
    // A form taller than the work area: (700 - 705) / 2 truncates toward zero.
    QTest::newRow("taller than work area")
        << 1 << 1024 << 768 << 1024 << 0 << 1024 << 700 << 400 << 705 << 10 << 0 << 312 << -2;
    // With an all-zero layout the left clamps to 0, while the top stays (0 - 200) / 2 = -100 with
    // no lower limit.
    QTest::newRow("no screen") << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 400 << 200 << 100 << 0 << 0 << -100;
}

// Fills a TScreenLayout field by field from the row and compares both coordinates of the returned
// position; no screen or widget is involved.
void TstMeldungen::centerFormOnPanel() {
    QFETCH(int, monitors);
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    QFETCH(int, desktopW);
    QFETCH(int, waLeft);
    QFETCH(int, waW);
    QFETCH(int, waH);
    QFETCH(int, formW);
    QFETCH(int, formH);
    QFETCH(int, x);
    QFETCH(int, mouseX);
    QFETCH(int, left);
    QFETCH(int, top);

    TScreenLayout s;
    s.MonitorCount = monitors;
    s.ScreenWidth = screenW;
    s.ScreenHeight = screenH;
    s.DesktopWidth = desktopW;
    s.WorkAreaLeft = waLeft;
    s.WorkAreaWidth = waW;
    s.WorkAreaHeight = waH;
    const TFormPos pos = ::CenterFormOnPanel(s, formW, formH, x, mouseX);
    QCOMPARE(pos.Left, left);
    QCOMPARE(pos.Top, top);
}

QTEST_GUILESS_MAIN(TstMeldungen)
#include "tst_meldungen.moc"
