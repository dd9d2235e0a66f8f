#pragma once

#include <QString>
#include <QStringList>

class TDlgMeldungen;
class TkorSystemPar;

// Where the user data live, as System.INI says.
struct TUserDirectory {
    QString Path; // with trailing "/"
    bool UseStandardPfad = true;
};

// System.INI below the standard user directory, Anwender.INI below the user directory, and
// the few reads of the start-up that come before the user settings.
namespace SystemIni {

// The user directory: the standard one, or "Suchpfad" when "UseStandardpfad" is off. A chosen
// folder that does not exist is named in standard message 5 and used all the same (it is
// created later); an empty one falls back to the standard directory.
TUserDirectory ReadUserDirectory(const QString& sysIniFile, const QString& defaultUserDir,
                                 TDlgMeldungen& dlg);
// "ImageSize" of the settings file named after the login name (no alias is known yet), as the
// image lists take it: 16 or 24.
int ReadImageSize(const QString& userDir, const QString& loginName);
// "Darstellung" as the start-up applies it: unknown and missing choices follow the desktop.
QString ReadDarstellung(const QString& userIniFile);

// The user directory chosen in the settings dialog, written into System.INI at once
// ("Suchpfad" := `path`, "UseStandardpfad" := `useStandardPfad`; nothing else of the file
// changes). Empty when written; otherwise a German text that says why and who can change the
// file, for the dialog to show before it applies the choice. System.INI serves every user of
// the installation, so an ordinary user of an installed program may not write it.
QString WriteUserDirectory(const QString& sysIniFile, const QString& path, bool useStandardPfad);

// "Suchpfad" and "UseStandardpfad" into System.INI, "UseMyDrive" into Anwender.INI. Each file
// is replaced in one step; failures are added to `errors` as German texts.
bool WriteSystemSettings(const TkorSystemPar& systemPar, QStringList& errors);

} // namespace SystemIni
