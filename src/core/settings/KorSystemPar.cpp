/*
 * Builds the program's paths and file names from a program location and checks the installation.
 * TkorSystemPar::Create fills the base fields and derives every folder from the install and user
 * directories. It creates missing folders through CheckDir and verifies shipped files through
 * CheckFile; both record failure only in VarAbort, which the caller has to inspect after Create.
 * SetPathUser and SetUser recompute the derived user paths, and both end in FindUserFiles, so the
 * user's settings file and list follow the current user and user directory.
 */
#include "settings/KorSystemPar.h"

#include "dialogs/Meldungen.h"
#include "services/PlatformServices.h"
#include "services/UiServices.h"

#include "util/FileNames.h"
#include <QDateTime>

#include <QDir>
#include <QFileInfo>

// Appends "/" only when it is missing, so "a" and "a/" both give "a/", and an empty path becomes
// "/".
QString TPGMSystemPar::WithSlash(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

void TPGMSystemPar::CheckDir(const QString& name) {
    QString dir = name;
    // Trailing slashes are stripped before the check, but a lone "/" is kept so that the root does
    // not turn into an empty path.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    // mkpath creates the whole chain of folders; a failure sets VarAbort, and an existing or
    // created folder never clears it.
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir))
        VarAbort = true;
}

bool TPGMSystemPar::CheckFile(const QString& name) {
    // Once VarAbort is set, later checks return false without a message, so only the first missing
    // file of a run is reported.
    if (VarAbort)
        return false;
    if (QFileInfo(name).isFile())
        return true;
    // Without a UI the failure is still recorded in VarAbort, but no message is shown.
    if (FUi)
        TMeldung(*FUi, VarPgmName).Error(12, QStringLiteral("Die Datei"), name);
    VarAbort = true;
    return false;
}

QString TPGMSystemPar::GetVersionText(const QString& version) {
    const QStringList parts = version.split(u'.');
    int v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        v[i] = parts.at(i).toInt();
    if (!v[0] && !v[1] && !v[2] && !v[3])
        return {};
    QString text = QStringLiteral("Version %1.%2.%3").arg(v[0]).arg(v[1]).arg(v[2]);
    if (v[3])
        text += u'-' + QString::number(v[3]);
    return text;
}

QString TPGMSystemPar::GetVersionDate(const QDateTime& when) {
    static const char* const months[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                         "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    if (!when.isValid())
        return {};
    // A valid date has a month from 1 to 12, so the month index stays in range; day 5 of month 3
    // gives " vom 5. März " followed by the year.
    const QDate d = when.date();
    return QStringLiteral(" vom %1. %2 %3")
        .arg(d.day())
        .arg(QString::fromUtf8(months[d.month() - 1]))
        .arg(d.year());
}

TkorSystemPar::TkorSystemPar() = default;
TkorSystemPar::~TkorSystemPar() = default;

const QStringList& TkorSystemPar::RequiredIconFiles() {
    static const QStringList files{"NotFound.ICO",
                                   "NotFound_Overlay.ICO",
                                   "NotFoundIcon_Overlay.ICO",
                                   "Filter_Overlay.ICO",
                                   "Trash.ICO",
                                   "Group.ICO",
                                   "DocumentSimple.ICO",
                                   "Link.ICO",
                                   "Note.ICO",
                                   "Refresh.ICO",
                                   "CloseOther.ICO",
                                   "ShowNode.ICO",
                                   "ArrowUp.ICO",
                                   "ArrowDown.ICO",
                                   "SearchInText_Plus.ICO",
                                   "SearchInText_Minus.ICO",
                                   "Text_Minus.ICO",
                                   "Text_Plus.ICO",
                                   "ClearAndBack.ICO",
                                   "Favoriten.ICO",
                                   "ShowNodeExklusive.ICO"};
    return files;
}

void TkorSystemPar::Create(const TProgramLocation& location, const QString& aPathUser, IUiServices& ui,
                           const IPlatformServices& platform) {
    // FUi must be set before any CheckFile below, because CheckFile reports through it.
    FUi = &ui;
    VarPgmName = QStringLiteral("kor");
    FPgmExternalName = QStringLiteral("kor 3");
    const QFileInfo exe(location.ExeName);
    // The date comes from the program file's modification time; when the file is not found, only
    // the version text remains.
    VarPgmVersion = GetVersionText(QStringLiteral(KOR_VERSION)) +
                    (exe.exists() ? GetVersionDate(exe.lastModified()) : QString());
    FDlgMeldungen = std::make_unique<TDlgMeldungen>(ui);
    FDlgMeldungen->SetTitle(FPgmExternalName);

    // Reset here so that every check below starts clean; a failing CheckDir then also silences
    // every later CheckFile message.
    VarAbort = false;
    VarUserWin = platform.LoginName();
    // VarUser must be set before SetPathUser, whose FindUserFiles builds the user's file names
    // from it.
    VarUser = VarUserWin;
    VarPathInstall = WithSlash(location.InstallDir);
    VarExeName = location.ExeName;
    FKorDrive = platform.MountPointOf(location.ExeName);
    // FDefaultUserDir must be set before SetPathUser, which compares the user directory with it to
    // set VarUseStandardPfad.
    FDefaultUserDir = WithSlash(location.DefaultUserDir);
    SetPathUser(aPathUser.isEmpty() ? FDefaultUserDir : aPathUser);
    CheckDir(VarPathUser);
    VarPathIcon = VarPathInstall + QStringLiteral("System/Dateien/");
    VarPathHelp = VarPathInstall + QStringLiteral("System/Hilfe/");
    VarPathPicture = VarPathInstall + QStringLiteral("System/Bilder/");
    VarPathText = VarPathInstall + QStringLiteral("System/Texte/");
    for (const QString& dir : {VarPathIcon, VarPathHelp, VarPathPicture, VarPathText})
        CheckDir(dir);
    VarFileNameDummy = VarPathIcon + QStringLiteral("Dummy.");

    VarIniVersion = 14;

    // SetPathUser derived these folders; once they exist, FindUserFiles looks up the user's files
    // again.
    CheckDir(VarPathListen);
    CheckDir(VarPathListenUser);
    FindUserFiles();
    for (const char* sub : {"Ini/", "Ini-User/", "Hilfe/"})
        CheckDir(VarPathUser + QLatin1String(sub));

    // The help is an HTML page here.
    VarFileNameHelp = VarPathHelp + VarPgmName + QStringLiteral(".html");
    // The results are not used here; a missing file shows only through VarAbort.
    CheckFile(VarFileNameHelp);
    VarFileNameSysIni = location.SysIniFile();
    VarFileNameLogo = VarPathPicture + QStringLiteral("korlogo.bmp");
    CheckFile(VarFileNameLogo);
    FFileNameTextUpdate = VarPathText + QStringLiteral("Update.rtf");
    CheckFile(FFileNameTextUpdate);
    for (const QString& icon : RequiredIconFiles())
        CheckFile(VarPathIcon + icon);

    VarChangeEigenschaften = false;
    FUseMyDrive = false;
}

void TkorSystemPar::SetUser(const QString& value) {
    VarUser = value;
    FindUserFiles();
}

void TkorSystemPar::SetPathUser(const QString& value) {
    VarPathUser = WithSlash(value);
    // Both sides end in "/", so "/home/u/kor" and "/home/u/kor/" both count as the standard
    // directory; the comparison is case-sensitive.
    VarUseStandardPfad = VarPathUser == FDefaultUserDir;
    VarPathListen = VarPathUser + QStringLiteral("Listen/");
    VarPathListenUser = VarPathUser + QStringLiteral("Listen-User/");
    // These two depend only on the user directory, so SetUser leaves them as they are.
    VarFileNameSysUser = FileNames::Existing(VarPathUser + QStringLiteral("Ini/Anwender.INI"));
    VarFileNameRechteIni = FileNames::Existing(VarPathUser + QStringLiteral("Ini/Rechte.INI"));
    FindUserFiles();
}

void TkorSystemPar::FindUserFiles() {
    // Whatever the letter case of files brought along from Windows.
    VarFileNameIni =
        FileNames::Existing(VarPathUser + QStringLiteral("Ini-User/") + VarUser + QStringLiteral(".INI"));
    // Only the file name is kept; its folder is always VarPathListenUser.
    VarFileListeUser =
        QFileInfo(FileNames::Existing(VarPathListenUser + VarUser + QStringLiteral(".Liste"))).fileName();
}
