/*
 * Keeps the choice of the user-data folder for the next start. Load reads "Suchpfad" and
 * "UseStandardpfad" from System.INI and records what it read as the baseline for Changed. The
 * setters change the working copy and report whether it moved. Write stores the copy through
 * SystemIni and then makes the written values the new baseline. Load has to run before the
 * setters, because the fields start as the standard-folder choice with an empty path.
 */
#include "settings/UserDirectoryChoice.h"

#include "dialogs/DlgMeldungen.h"
#include "settings/KorSystemPar.h"
#include "settings/QZIniFile.h"
#include "settings/SystemIni.h"
#include "util/FileNames.h"

namespace {

const QString Optionen = QStringLiteral("Optionen");

} // namespace

TUserDirectoryChoice::TUserDirectoryChoice(const TkorSystemPar& systemPar, IUiServices& ui)
    : FSystemPar(systemPar), FUi(ui) {}

void TUserDirectoryChoice::Load() {
    // The choice System.INI holds, which the next start takes; it may differ from this run's.
    const TQZIniFile sys(FileNames::Existing(FSystemPar.VarFileNameSysIni), false);
    const QString path = sys.ReadString(Optionen, QStringLiteral("Suchpfad"), QString());
    // An empty stored path forces the standard folder whatever UseStandardpfad says, so a chosen
    // folder never comes without a path.
    FSuchCheck = sys.ReadBool(Optionen, QStringLiteral("UseStandardpfad"), true) || path.isEmpty();
    // With no stored path, this run's folder fills in, so the dialog shows a usable path. A stored
    // path goes through WithSlash, as every later path does, so comparisons match.
    FSuchpfad = path.isEmpty() ? FSystemPar.VarPathUser : TPGMSystemPar::WithSlash(path);
    FSuchCheckGelesen = FSuchCheck;
    FSuchpfadGelesen = FSuchpfad;
}

bool TUserDirectoryChoice::SetSuchCheck(bool value) {
    if (FSuchCheck == value)
        return false;
    FSuchCheck = value;
    return true;
}

bool TUserDirectoryChoice::SetSuchpfad(const QString& path) {
    const QString p = TPGMSystemPar::WithSlash(path);
    // An empty text is refused. The comparison uses the WithSlash form, so two spellings that
    // WithSlash makes equal count as no change.
    if (path.isEmpty() || FSuchpfad == p)
        return false;
    FSuchpfad = p;
    return true;
}

bool TUserDirectoryChoice::Write() {
    // System.INI serves every user of an installation: the text says who may change it.
    const QString error = SystemIni::WriteUserDirectory(FSystemPar.VarFileNameSysIni, FSuchpfad, FSuchCheck);
    if (!error.isEmpty()) {
        TDlgMeldungen dlg(FUi);
        dlg.SetTitle(FSystemPar.FPgmExternalName);
        dlg.StandardMeldung(51, error, QStringLiteral("Einstellung nicht gespeichert"));
        return false;
    }
    // Only a successful write moves the baseline, so after a failure Changed still reports the
    // edit.
    FSuchCheckGelesen = FSuchCheck;
    FSuchpfadGelesen = FSuchpfad;
    // The lists of this run stay where they are: the new folder is for the next start.
    const bool same = FSuchCheck ? FSystemPar.VarUseStandardPfad
                                 : !FSystemPar.VarUseStandardPfad && FSuchpfad == FSystemPar.VarPathUser;
    if (!same)
        FUi.ShowMessageDialog(FSystemPar.FPgmExternalName,
                              FSuchCheck ? QStringLiteral("Der Programmpfad für Anwenderdateien wird ab dem "
                                                          "nächsten Start des Programms benutzt.\r\n")
                                         : QStringLiteral("Der Ordner für Anwenderdateien\r\n") + FSuchpfad +
                                               QStringLiteral("\r\nwird ab dem nächsten Start des Programms "
                                                              "benutzt.\r\n"),
                              TMsgDlgType::Information, FUi.MainWindowLeft(), TMsgDlgBtn::Ok);
    return true;
}
