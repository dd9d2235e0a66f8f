// The main window's part in the settings: the dialog, and the parts that apply a setting again
// whenever it changes.
#include "main/Tfrmkor.h"

#include "appearance/Appearance.h"
#include "commands/CommandController.h"
#include "commands/ContextMenu.h"
#include "dialogs/FrmOption.h"
#include "favorites/Favorites.h"
#include "notes/NotesPane.h"
#include "search/SearchToolbar.h"
#include "shell/GlobalHotKey.h"
#include "shell/StatusBar.h"

#include <QToolBar>

void Tfrmkor::MainMenuDateiOptionClick() {
    TkorSession& s = *FSession;
    TListFileHooks lists;
    lists.BeforeChange = [&s](const QString& file) { return s.Listen.SaveBeforeFileChange(file); };
    lists.Renamed = [this, &s](const QString& oldFile, const QString& newFile) {
        s.Listen.ListFileRenamed(oldFile, newFile);
        FFavorites->ListRenamed(TListFile::DisplayNameOf(oldFile), TListFile::DisplayNameOf(newFile));
    };
    TfrmOption dialog({s.SystemPar, s.UserPar, s.Themes, s.Apply, FServices.Ui, lists, HotKeyNotice()}, this);
    dialog.exec();
}

void Tfrmkor::SettingsChanged(TSettingsChanges what) {
    // The rights first: the lists they withdraw or give are then shown in the new look.
    if (what.testFlag(TSettingsChange::Rights))
        FSession->ReloadRechte(); // remembered as read: the next activation reads nothing again
    if (what.testFlag(TSettingsChange::ExternalPrograms))
        ApplyExternalPrograms();
    if (what.testFlag(TSettingsChange::Darstellung)) {
        FSession->SetDarstellung();
        ApplyAppearance();
    }
    if (what.testFlag(TSettingsChange::ImageSize))
        ApplyImageSize(FSession->UserPar.FImageSize);
    if (what.testFlag(TSettingsChange::HotKey))
        ApplyHotKey();
}

void Tfrmkor::ApplyImageSize(int size) {
    TAppearance::ApplyImageSize(FView, size);
    for (QToolBar* bar :
         {static_cast<QToolBar*>(FSearchToolbar.get()), FNotes->RichEdToolbar(), FFavoriteToolbar})
        TAppearance::ApplyImageSize(bar, size);
    FImages.SetImageSize(TThemes::CheckImageSize(size));
}

void Tfrmkor::ApplyAppearance() {
    TAppearance::ApplyDarstellung(FSession->Theme());
    FNotes->SetDarkMode(FSession->UserPar.FIsDarkMode);
}

void Tfrmkor::ApplyHotKey() {
    const int code = FSession->UserPar.FHotKey;
    // Where the desktop allows no global key, say so instead of failing silently.
    if (!FHotKey->SetHotKey(code & 0xFFFF, code != 0))
        FStatusBar->SetStatusText(FHotKey->Notice());
}

void Tfrmkor::ApplyExternalPrograms() {
    if (!FCommands)
        return;
    FCommands->SetUtlExternPgm([this](const QString& path) { return FIcons.GetFileIconIndex(path, {}); });
    if (FContextMenu)
        FContextMenu->Apply();
}

QString Tfrmkor::HotKeyNotice() const {
    return FHotKey->Available() ? FHotKey->Notice() : TGlobalHotKey::UnavailableNotice();
}
