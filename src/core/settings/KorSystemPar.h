#pragma once

#include "dialogs/DlgMeldungen.h"
#include "settings/ProgramLocation.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class IPlatformServices;
class IUiServices;

// Paths and names every program of the family needs.
class TPGMSystemPar {
public:
    virtual ~TPGMSystemPar() = default;

    QString VarPgmName = QStringLiteral("kor");
    QString FPgmExternalName = QStringLiteral("kor 3");
    QString VarPgmVersion;
    QString VarExeName;
    QString VarFileNameHelp;
    QString VarFileNameLogo;
    QString VarFileNameDummy;
    QString VarPathInstall;
    QString VarPathIcon;
    QString VarPathPicture;
    QString VarPathText;
    QString VarPathHelp;
    QString VarUserWin;
    int VarIniVersion = 0;
    bool VarAbort = false;
    QString VarUser;
    QString VarPathUser;

    virtual void SetUser(const QString& value) { VarUser = value; }
    virtual void SetPathUser(const QString& value) { VarPathUser = WithSlash(value); }
    // Creates a missing folder; sets VarAbort when that fails.
    void CheckDir(const QString& name);
    // True when the file exists; otherwise reports error 12 once and sets VarAbort.
    bool CheckFile(const QString& name);

    // "Version x.y.z" (with "-build" when the build number is not 0) from a dotted version
    // text; empty for a missing or all-zero version.
    static QString GetVersionText(const QString& version);
    // " vom d. MMMM yyyy" with German month names.
    static QString GetVersionDate(const QDateTime& when);
    static QString WithSlash(const QString& path);

protected:
    IUiServices* FUi = nullptr;
};

// The one system-parameter object of the program: every path and file name, the current
// user and the shared message dialogs.
class TkorSystemPar : public TPGMSystemPar {
public:
    // Empty parameters for headless tools; Create fills them.
    TkorSystemPar();
    ~TkorSystemPar() override;

    // Builds everything and checks the installation; `aPathUser` empty means the standard
    // user directory.
    void Create(const TProgramLocation& location, const QString& aPathUser, IUiServices& ui,
                const IPlatformServices& platform);

    void SetUser(const QString& value) override;
    void SetPathUser(const QString& value) override;
    // The user's settings file and own list as they exist, in whatever letter case.
    void FindUserFiles();

    // Mount point of the file system holding the program file, without trailing "/".
    QString GetKorDrive() const { return FKorDrive; }
    void SetKorDrive(const QString& drive) { FKorDrive = drive; }
    static QString GetStrMyDrive() { return QStringLiteral("$myDrive$"); }
    // Stored paths are kept as the user gave them.
    QString SetMyDrive(const QString& path) const { return path; }
    static QString GetStrAdminRechte() { return QStringLiteral("\\administrative Rechte"); }

    // The icon files that must ship in VarPathIcon, in loading order.
    static const QStringList& RequiredIconFiles();

    // Icon indices into the shared image list, -1 while not loaded.
    int FIconFileNotFound = -1;
    int FIconFileNotFoundOverlay = -1;
    int FOverlayIndexFileNotFound = -1;
    int FIconFileNotFoundIconOverlay = -1;
    int FOverlayIndexFileNotFoundIcon = -1;
    int FIconFilterOverlay = -1;
    int FOverlayIndexFilter = -1;
    int FIconLink = -1;
    int FIconGroup = -1;
    int FIconDocumentSimple = -1;
    int FIconNotiz = -1;
    int FIconTrash = -1;
    int FIconRefresh = -1;
    int FIconCloseOther = -1;
    int FIconShowNode = -1;
    int FIconArrowUp = -1;
    int FIconArrowDown = -1;
    int FIconSearchInTextPlus = -1;
    int FIconSearchInTextMinus = -1;
    int FIconTextMinus = -1;
    int FIconTextPlus = -1;
    int FIconClearAndBack = -1;
    int FIconFavoriten = -1;
    int FIconShowNodeExklusive = -1;
    int FIconFolder = -1;
    int FImageSize = 16;

    bool FUseMyDrive = false;
    QString VarPathListen;
    QString VarPathListenUser;
    QString VarFileListeUser;
    QString VarFileNameSysIni;
    QString VarFileNameIni;
    bool VarUseStandardPfad = true;
    QString VarFileNameSysUser;
    QString VarFileNameRechteIni;
    QString FFileNameTextUpdate;
    bool VarChangeEigenschaften = false;
    QString FPathBeforeSearch;
    QString FDefaultUserDir;

    // The shared error dialogs; none before Create.
    TDlgMeldungen* FDlgMeldung() const { return FDlgMeldungen.get(); }

private:
    QString FKorDrive;
    std::unique_ptr<TDlgMeldungen> FDlgMeldungen;
};
