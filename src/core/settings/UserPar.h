#pragma once

#include <QFlags>
#include <QRect>
#include <QString>
#include <QStringList>

class IAutoStart;

// The groups of the settings dialog.
enum TOptionGroup { og_UserAllgemein = 0x1, og_UserApps = 0x2, og_SysAllgemein = 0x4, og_SysListen = 0x8 };
Q_DECLARE_FLAGS(TOptionGroups, TOptionGroup)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOptionGroups)

// The settings of the current user.
class TUserPar {
public:
    // `autoStart` carries out the autostart option; without it the option is only remembered.
    explicit TUserPar(IAutoStart* autoStart = nullptr);

    void SetAutoStartService(IAutoStart* autoStart) { FAutoStart = autoStart; }
    bool AutoStart() const { return FRegAutoStart; }
    // Registers or removes the autostart when the option changes. A registration present while
    // the option stays off is left alone. False with a German message when the registration
    // could not be changed; the option itself takes the new value anyway.
    bool SetAutoStart(bool Value, QString* error = nullptr);

    bool FAskForMove = true;            // confirm moving or copying by drag and drop
    bool FShowCmd = true;               // command window item in the context menu
    bool FShowRunAs = false;            // run-as-administrator item in the context menu
    bool FNotRegisterFiles = false;     // files of unregistered types open in the editor
    bool FMiniToTray = false;           // minimise to the notification area
    bool FBezNoExt = true;              // labels of new file entries without extension
    bool FWartung = true;               // the current user is an administrator
    bool FAutoSaveList = false;         // save modified lists without asking
    bool FSimsalabim = false;           // kept in the settings file only
    bool FOpenFavoritExclusive = false; // a favourite shows only its branch
    bool FShowSearch = false;           // last stored visibility of the search bar
    int FImageSize = 16;                // icon size, 16 or 24
    int FIniVersion = 0;                // layout version of the settings file
    QString FDocumentPfad;              // last document folder, for the next file dialog
    QString FDocumentName;              // last document file name
    // Dialog bounds; width and height as stored in the settings file.
    QRect FWindowOption{140, 140, 400, 400};
    QRect FWindowProperty{120, 120, 497, 280};
    int FHotKey = 0;          // shortcut code of the global hot key, 0 = none
    bool FIsDarkMode = false; // result of the last theme decision
    QString FDarstellung = QStringLiteral("Windowseinstellung");
    TOptionGroups FVisibleOptionGroup = og_UserAllgemein | og_UserApps;

    // File-name patterns opened in the editor, sorted, without duplicates.
    const QStringList& EditorExtList() const { return FEditorExtList; }
    // Replaces the patterns with the non-empty lines of `Value`.
    void SetEditorExtList(const QStringList& Value);
    // The patterns joined by "|".
    QString GetEditorExtStr() const;
    // Upper-cased patterns separated by "|"; empty leaves the list as it is. Files of layout
    // version 3 or older stored bare extensions, which get a "*" in front.
    void SetEditorExtStr(const QString& Value);
    // Whether the file name matches a pattern; "*." stands for names without extension.
    bool CheckEditorExt(const QString& Name) const;
    // The whole text against the whole pattern, ignoring case; "*" any run, "?" one character.
    static bool WildcardMatch(const QString& Text, const QString& Pattern);

    // The open groups as comma-separated member names; unknown names are ignored.
    QString GetVisibleOptionGroupNames() const;
    void SetVisibleOptionGroupNames(const QString& Value);

private:
    bool FRegAutoStart = false;
    QStringList FEditorExtList;
    IAutoStart* FAutoStart = nullptr;
};
