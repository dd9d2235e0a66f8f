/*
 * Converts between the user settings and the value record the settings dialog edits. Of takes a
 * snapshot of TUserPar, plus the launcher's three program slots, into a TUserOptions.
 * ApplyUserSettings writes such a record back and compares it with a fresh snapshot to build the
 * set of changed areas. Apply does not emit that set itself; the caller passes it to Announce once
 * everything is applied.
 */
#include "settings/UserOptions.h"

#include "settings/Themes.h"
#include "settings/UserPar.h"

#include <QFileInfo>

TUserOptions TUserOptions::Of(const TUserPar& u, const TThemes& themes, const TPgmExtern* launcher) {
    TUserOptions o;
    o.Par[AutoSaveList] = u.FAutoSaveList;
    o.Par[NoMoveQuestion] = !u.FAskForMove;
    o.Par[ShowCmd] = u.FShowCmd;
    o.Par[ShowRunAs] = u.FShowRunAs;
    o.Par[BezNoExt] = u.FBezNoExt;
    o.Par[MiniToTray] = u.FMiniToTray;
    o.Par[AutoStart] = u.AutoStart();
    o.Par[OpenFavoritExclusive] = u.FOpenFavoritExclusive;
    o.NotRegisterFiles = u.FNotRegisterFiles;
    o.EditorPatterns = u.EditorExtList();
    // Only the low 16 bits carry the shortcut code, so higher bits in the stored value never reach
    // the dialog.
    o.HotKey = u.FHotKey & 0xFFFF;
    // GetThemesIndex gives 0 for an unknown text, so the dialog shows the first choice,
    // "Windowseinstellung", instead of an empty entry.
    o.Darstellung = themes.Themes().value(themes.GetThemesIndex(u.FDarstellung));
    o.ImageSize = TThemes::CheckImageSize(u.FImageSize);
    o.HasPgm = launcher != nullptr;
    if (launcher)
        for (int i = 0; i < 3; ++i)
            o.Pgm[size_t(i)] = launcher->Pgm(i + 1);
    return o;
}

TSettingsApply::TSettingsApply(TUserPar& userPar, const TThemes& themes)
    : FUserPar(userPar), FThemes(themes) {}

TSettingsChanges TSettingsApply::ApplyUserSettings(const TUserOptions& v, QStringList* errors) {
    TUserPar& u = FUserPar;
    // This snapshot is taken before any write and is the baseline for every change flag below.
    const TUserOptions before = TUserOptions::Of(u, FThemes, FLauncher);
    TSettingsChanges what;

    u.FAutoSaveList = v.Par[TUserOptions::AutoSaveList];
    u.FAskForMove = !v.Par[TUserOptions::NoMoveQuestion];
    u.FShowCmd = v.Par[TUserOptions::ShowCmd];
    u.FShowRunAs = v.Par[TUserOptions::ShowRunAs];
    u.FBezNoExt = v.Par[TUserOptions::BezNoExt];
    u.FMiniToTray = v.Par[TUserOptions::MiniToTray];
    u.FOpenFavoritExclusive = v.Par[TUserOptions::OpenFavoritExclusive];
    u.FNotRegisterFiles = v.NotRegisterFiles;
    QStringList patterns;
    for (const QString& line : v.EditorPatterns)
        if (!line.trimmed().isEmpty())
            patterns.append(line.trimmed());
    u.SetEditorExtList(patterns);
    // Patterns are compared with the list as stored, so reordering the dialog's lines alone raises
    // no Options flag. Because Par includes AutoStart, an autostart change also raises Options.
    if (before.Par != v.Par || before.NotRegisterFiles != v.NotRegisterFiles ||
        before.EditorPatterns != u.EditorExtList())
        what |= TSettingsChange::Options;

    if (before.Par[TUserOptions::AutoStart] != v.Par[TUserOptions::AutoStart]) {
        QString error;
        // A failure without text gets a generic message. The AutoStart flag is raised even when
        // registration fails, since the option takes the new value anyway.
        if (!u.SetAutoStart(v.Par[TUserOptions::AutoStart], &error) && errors)
            errors->append(error.isEmpty() ? QStringLiteral("Der Autostart konnte nicht geändert werden.")
                                           : error);
        what |= TSettingsChange::AutoStart;
    }

    u.FHotKey = v.HotKey & 0xFFFF;
    if (before.HotKey != u.FHotKey)
        what |= TSettingsChange::HotKey;

    // Both sides are normalised, so a stored text unknown to the table and a dialog value of
    // "Windowseinstellung" count as equal.
    const QString darstellung = FThemes.CheckTheme(v.Darstellung);
    if (FThemes.CheckTheme(u.FDarstellung) != darstellung)
        what |= TSettingsChange::Darstellung;
    u.FDarstellung = darstellung;
    const int size = TThemes::CheckImageSize(v.ImageSize);
    if (u.FImageSize != size)
        what |= TSettingsChange::ImageSize;
    u.FImageSize = size;

    // Without HasPgm the record never held the table, so its default slots must not overwrite the
    // launcher's.
    if (FLauncher && v.HasPgm && v.Pgm != before.Pgm) {
        for (int i = 0; i < 3; ++i)
            FLauncher->Pgm(i + 1) = v.Pgm[size_t(i)];
        what |= TSettingsChange::ExternalPrograms;
        // The table reaches the settings file at once; the rest of it at the end of the run.
        const bool folder = QFileInfo(QFileInfo(FLauncher->FileName).absolutePath()).isDir();
        if (!FLauncher->SaveFile() && folder && errors)
            errors->append(QStringLiteral("Die externen Programme konnten nicht in\r\n") +
                           FLauncher->FileName + QStringLiteral("\r\ngespeichert werden."));
    }
    return what;
}

void TSettingsApply::Announce(TSettingsChanges what) {
    // An empty set emits nothing, so listeners never reapply settings for no change.
    if (what)
        emit Changed(what);
}
