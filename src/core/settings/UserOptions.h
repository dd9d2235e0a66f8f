#pragma once

#include "launch/PgmExtern.h"

#include <QFlags>
#include <QObject>
#include <QStringList>

#include <array>

class TThemes;
class TUserPar;

// What an apply changed, for the parts that follow the settings.
enum class TSettingsChange : unsigned {
    Options = 0x01,          // the check items, patterns and the editor option
    HotKey = 0x02,           // the global hot key
    Darstellung = 0x04,      // the appearance
    ImageSize = 0x08,        // the icon size
    AutoStart = 0x10,        // start with the desktop session
    ExternalPrograms = 0x20, // the table of editor, file manager and terminal
    Rights = 0x40,           // Rechte.INI: rights, lists and the administrator right
};
Q_DECLARE_FLAGS(TSettingsChanges, TSettingsChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSettingsChanges)

// The user settings the settings dialog edits, as values.
struct TUserOptions {
    // The check items in the dialog's order.
    enum TPar : int {
        AutoSaveList,
        NoMoveQuestion, // the inverse of `FAskForMove`
        ShowCmd,
        ShowRunAs,
        BezNoExt,
        MiniToTray,
        AutoStart,
        OpenFavoritExclusive,
        ParCount
    };
    std::array<bool, ParCount> Par{};
    bool NotRegisterFiles = false;
    QStringList EditorPatterns;
    int HotKey = 0;      // shortcut code, low 16 bits
    QString Darstellung; // an entry of the theme table
    int ImageSize = 16;  // 16 or 24
    bool HasPgm = false; // there is a launcher with a table
    std::array<TPgmExternArt, 3> Pgm{};

    // The current settings; the appearance as the theme table names it.
    static TUserOptions Of(const TUserPar& userPar, const TThemes& themes, const TPgmExtern* launcher);
    friend bool operator==(const TUserOptions&, const TUserOptions&) = default;
};

// Applies the user settings while the program runs and announces each change, so that every
// part that depends on a setting applies it again (icons, appearance, hot key, menu captions,
// rights and lists).
class TSettingsApply : public QObject {
    Q_OBJECT
public:
    TSettingsApply(TUserPar& userPar, const TThemes& themes);

    void SetLauncher(TPgmExtern* launcher) { FLauncher = launcher; }
    TPgmExtern* Launcher() const { return FLauncher; }

    // Takes the values into the user settings (autostart registered or removed at once) and the
    // launcher's table, which is written to the settings file at once. Returns what changed, to
    // be announced once everything is applied. German texts of what failed go to `errors`; the
    // values are taken all the same.
    TSettingsChanges ApplyUserSettings(const TUserOptions& values, QStringList* errors = nullptr);
    // Tells every part that follows the settings what changed (nothing for no change).
    void Announce(TSettingsChanges what);

signals:
    void Changed(TSettingsChanges what);

private:
    TUserPar& FUserPar;
    const TThemes& FThemes;
    TPgmExtern* FLauncher = nullptr;
};
