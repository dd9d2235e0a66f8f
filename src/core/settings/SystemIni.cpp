/*
 * Reads and writes the installation-wide option files: the user directory in System.INI and
 * "UseMyDrive" in Anwender.INI. It also reads the image size and appearance, which the start-up
 * needs before the user settings load. Every write goes through one helper that makes sure the
 * folder exists and refuses to write over a file it could not read. The helper sets only keys of
 * the "Optionen" section and replaces the file through UpdateFile. Reads pass a default to each
 * key lookup, and image size and theme are normalised through TThemes.
 */
#include "settings/SystemIni.h"

#include "util/FileNames.h"

#include "dialogs/DlgMeldungen.h"
#include "settings/KorSystemPar.h"
#include "settings/QZIniFile.h"
#include "settings/Themes.h"

#include <QDir>
#include <QFileInfo>

namespace SystemIni {

namespace {

const QString Optionen = QStringLiteral("Optionen");

// `fullPath`: the folder may be created with its parents (below the installation); otherwise
// only the last level, so that nothing is made up in place of an unmounted user directory.
bool WriteKeys(const QString& fileName, bool fullPath, const QList<std::pair<QString, QString>>& keys,
               QStringList& errors) {
    const QString dir = QFileInfo(fileName).absolutePath();
    // An existing folder is used as it is. With fullPath false and a missing parent, the single
    // mkdir fails, so the write stops with an error instead of building the whole chain.
    if (!QFileInfo(dir).isDir() && !(fullPath ? QDir().mkpath(dir) : QDir().mkdir(dir))) {
        errors.append(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(dir));
        return false;
    }
    TQZIniFile ini(fileName, false);
    if (ini.ReadFailed()) {
        // Written over, the file would lose what could not be read.
        errors.append(ini.ErrorText());
        return false;
    }
    for (const auto& [key, value] : keys)
        ini.WriteString(Optionen, key, value);
    QString error;
    if (!ini.UpdateFile(&error)) {
        errors.append(error);
        return false;
    }
    return true;
}

QString Flag(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TUserDirectory ReadUserDirectory(const QString& sysIniFile, const QString& defaultUserDir,
                                 TDlgMeldungen& dlg) {
    const TUserDirectory standard{TPGMSystemPar::WithSlash(defaultUserDir), true};
    const TQZIniFile ini(FileNames::Existing(sysIniFile), false);
    // The default is true, so a missing key or file means the standard directory.
    if (ini.ReadBool(Optionen, QStringLiteral("UseStandardpfad"), true))
        return standard;
    const QString path = ini.ReadString(Optionen, QStringLiteral("Suchpfad"), QString());
    if (path.isEmpty())
        return standard;
    if (!QFileInfo(path).isDir())
        dlg.StandardMeldung(5, path);
    return {TPGMSystemPar::WithSlash(path), false};
}

int ReadImageSize(const QString& userDir, const QString& loginName) {
    const TQZIniFile ini(TPGMSystemPar::WithSlash(userDir) + QStringLiteral("Ini-User/") + loginName +
                             QStringLiteral(".INI"),
                         false);
    // Any stored value other than 24, such as 32 or 0, becomes 16.
    return TThemes::CheckImageSize(
        ini.ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("ImageSize"), 16));
}

QString ReadDarstellung(const QString& userIniFile) {
    const TQZIniFile ini(userIniFile, false);
    // CheckTheme returns the theme list's own spelling of a case-insensitive match.
    return TThemes().CheckTheme(ini.ReadString(QStringLiteral("Allgemein"), QStringLiteral("Darstellung"),
                                               QStringLiteral("Windows")));
}

QString WriteUserDirectory(const QString& sysIniFile, const QString& path, bool useStandardPfad) {
    const QString file = FileNames::Existing(sysIniFile);
    QStringList errors;
    if (WriteKeys(
            file, true,
            {{QStringLiteral("Suchpfad"), path}, {QStringLiteral("UseStandardpfad"), Flag(useStandardPfad)}},
            errors))
        return {};
    // Every collected error is listed on its own CRLF-separated line, followed by the file path,
    // so the user sees both the cause and the file.
    return QStringLiteral("Der Anwenderordner kann nicht geändert werden, weil die Systemeinstellungen nicht "
                          "gespeichert werden können:\r\n%1\r\n\r\nDie Datei \"%2\" gilt für alle Anwender "
                          "dieser Installation. Ändern kann sie nur, wer dort schreiben darf, etwa der "
                          "Administrator des Rechners: Im Abschnitt \"Optionen\" legt \"UseStandardpfad=0\" "
                          "zusammen mit \"Suchpfad=<Ordner>\" den Anwenderordner für alle fest.")
        .arg(errors.join(QStringLiteral("\r\n")), file);
}

bool WriteSystemSettings(const TkorSystemPar& systemPar, QStringList& errors) {
    // The second file is written even when the first fails, so errors can hold texts from both.
    // The result is true only when both writes succeeded.
    const bool sys = WriteKeys(FileNames::Existing(systemPar.VarFileNameSysIni), true,
                               {{QStringLiteral("Suchpfad"), systemPar.VarPathUser},
                                {QStringLiteral("UseStandardpfad"), Flag(systemPar.VarUseStandardPfad)}},
                               errors);
    // Anwender.INI sits below the user directory, so only its last folder level may be created.
    const bool user = WriteKeys(FileNames::Existing(systemPar.VarFileNameSysUser), false,
                                {{QStringLiteral("UseMyDrive"), Flag(systemPar.FUseMyDrive)}}, errors);
    return sys && user;
}

} // namespace SystemIni
