#include "commands/ListPopUpMain.h"

#include "launch/PgmExtern.h"

using namespace PopUp;

namespace {

constexpr int Top = -1;

} // namespace

const std::array<TMenuItemDef, PopUp::Count>& TListPopUpMain::Items() {
    static const std::array<TMenuItemDef, PopUp::Count> items = {{
        {ListPopUpOpen, "ListPopUpOpen", u"Öffnen", Tag::Open, "", Top, false, false},
        {ListPopUpOpenWith, "ListPopUpOpenWith", u"Öffnen mit", Tag::OpenWith, "", Top, false, false},
        {ListPopUpRunAs, "ListPopUpRunAs", u"Ausführen als Adminstrator", Tag::RunAs, "", Top, false, false},
        {N4, "N4", u"", Tag::None, "", Top, true, false},
        {ListPopUpAkt, "ListPopUpAkt", u"Aktualisieren", Tag::Refresh, "F5", Top, false, false},
        {ListPopUpClose, "ListPopUpClose", u"Zweig schließen", Tag::CloseBranch, "", Top, false, false},
        {ListPopUpShowNodeExklusive, "ListPopUpShowNodeExklusive", u"Nur diesen Zweig anzeigen", Tag::None,
         "", Top, false, false},
        {ListPopUpCloseOther, "ListPopUpCloseOther", u"Alle anderen Zweige schließen", Tag::CloseOther, "",
         Top, false, false},
        {ListPopUpLinieEigenschaften, "ListPopUpLinieEigenschaften", u"", Tag::None, "", Top, true, false},
        {ListPopUpDM, "ListPopUpDM", u"Dateimanger hier öffnen", Tag::FileManagerHere, "F6", Top, false,
         false},
        {ListPopUpDOS, "ListPopUpDOS", u"Powershell hier öffnen", Tag::ShellHere, "F7", Top, false, false},
        {ListPopUpEditor, "ListPopUpEditor", u"Datei im Editor öffnen", Tag::Editor, "F8", Top, false, false},
        {ListPopUpLiniePgm, "ListPopUpLiniePgm", u"", Tag::None, "", Top, true, false},
        {ListPopUpDummyAdd, "ListPopUpDummyAdd", u"Neuen Eintrag hinzufügen", Tag::None, "", Top, false,
         true},
        {ListPopUpRename, "ListPopUpRename", u"Eintrag umbenennen", Tag::Rename, "F2", Top, false, false},
        {ListPopUpDelete, "ListPopUpDelete", u"Eintrag löschen", Tag::Delete, "Del", Top, false, false},
        {ListPopUpCP, "ListPopUpCP", u"Zwischenablage", Tag::None, "", Top, false, true},
        {N3, "N3", u"", Tag::None, "", Top, true, false},
        {ListPopupWindows, "ListPopupWindows", u"Eigenschaften im Dateimanager", Tag::WindowsProperties, "",
         Top, false, false},
        {ListPopUpEigenschaften, "ListPopUpEigenschaften", u"Eigenschaften", Tag::Properties, "F9", Top,
         false, false},
        {ListPopUpAddFavorite, "ListPopUpAddFavorite", u"Zu Favoriten hinzufügen", Tag::None, "", Top, false,
         false},

        {ListPopUpNeuesDoc, "ListPopUpNeuesDoc", u"Dokument / Programm", Tag::NeuesDoc, "", ListPopUpDummyAdd,
         false, false},
        {ListPopUpNeuPGM, "ListPopUpNeuPGM", u"Verknüpftes Programm", Tag::NeuPGM, "", ListPopUpDummyAdd,
         false, false},
        {ListPopUpDir, "ListPopUpDir", u"Verzeichnis", Tag::NeuDir, "", ListPopUpDummyAdd, false, false},
        {ListPopUpNeuWWW, "ListPopUpNeuWWW", u"InternetLink", Tag::NeuWWW, "", ListPopUpDummyAdd, false,
         false},
        {N5, "N5", u"", Tag::None, "", ListPopUpDummyAdd, true, false},
        {ListPopUpNeueGruppe, "ListPopUpNeueGruppe", u"Gruppe", Tag::NeueGruppe, "", ListPopUpDummyAdd, false,
         false},
        {ListPopUpNeueNotiz, "ListPopUpNeueNotiz", u"Notiz", Tag::NeueNotiz, "", ListPopUpDummyAdd, false,
         false},
        {N6, "N6", u"", Tag::None, "", ListPopUpDummyAdd, true, false},
        {ListPopUpNeuDM, "ListPopUpNeuDM", u"Dateimanager", Tag::NeuDM, "", ListPopUpDummyAdd, false, false},
        {ListPopUpNeuDOS, "ListPopUpNeuDOS", u"DOS-Fenster", Tag::NeuDOS, "", ListPopUpDummyAdd, false,
         false},
        {ListPopUpNeuPathVar, "ListPopUpNeuPathVar", u"Programm aus PATH-Variable", Tag::NeuPathVar, "",
         ListPopUpDummyAdd, false, false},
        {ListPopUpSpezSystem, "ListPopUpSpezSystem", u"Systemsteuerung", Tag::SpezSystem, "",
         ListPopUpDummyAdd, false, false},

        {ListPopUpCut, "ListPopUpCut", u"Eintrag ausschneiden", Tag::Cut, "", ListPopUpCP, false, false},
        {ListPopUpCopy, "ListPopUpCopy", u"Eintrag kopieren", Tag::Copy, "", ListPopUpCP, false, false},
        {ListPopUpPaste, "ListPopUpPaste", u"Eintrag einfügen", Tag::Paste, "", ListPopUpCP, false, false},
        {ListPopUpCPPfad, "ListPopUpCPPfad", u"Dateipfad/Name kopieren", Tag::CopyPath, "Ctrl+C", ListPopUpCP,
         false, false},
        {ListPopUpCPPfadInsert, "ListPopUpCPPfadInsert", u"Dateipfad/Name einfügen", Tag::PastePath, "Ctrl+V",
         ListPopUpCP, false, false},
        {ListPopUpCPName, "ListPopUpCPName", u"Dateiname kopieren", Tag::CopyName, "Ctrl+D", ListPopUpCP,
         false, false},
    }};
    return items;
}

TListPopUpMain::TListPopUpMain() {
    for (const TMenuItemDef& d : Items()) {
        FState[size_t(d.Id)].Caption = QString::fromUtf16(d.Caption);
        // The menu shows no separators of its own; the new-entry submenu groups its items.
        FState[size_t(d.Id)].Visible = !d.Separator || d.Parent != Top;
    }
    FState[ListPopUpOpen].Default = true;
}

std::optional<PopUp::Item> TListPopUpMain::FindByTag(int tag) {
    if (tag == Tag::None)
        return std::nullopt;
    for (const TMenuItemDef& d : Items())
        if (d.Tag == tag)
            return d.Id;
    return std::nullopt;
}

void TListPopUpMain::SetDefault(PopUp::Item item) {
    for (TMenuItemState& s : FState)
        s.Default = false;
    FState[size_t(item)].Default = true;
}

PopUp::Item TListPopUpMain::DefaultItem() const {
    for (const TMenuItemDef& d : Items())
        if (FState[size_t(d.Id)].Default)
            return d.Id;
    return ListPopUpOpen;
}

bool TListPopUpMain::Acts(int item) const {
    const TMenuItemState& s = FState[size_t(item)];
    if (!s.Visible || !s.Enabled || Def(item).Separator)
        return false;
    const int parent = Def(item).Parent;
    return parent < 0 || Acts(parent);
}

void TListPopUpMain::SetUtlExternPgm(const TPgmExtern& pgm,
                                     const std::function<int(const QString&)>& imageOf) {
    const auto apply = [&](int welches, Item here, const QString& caption, Item neu) {
        const TPgmExternArt& slot = pgm.Pgm(welches);
        if (!slot.Name.isEmpty()) {
            FState[here].Caption = caption.arg(slot.Name);
            if (neu != Count)
                FState[neu].Caption = slot.Name;
        }
        if (imageOf) {
            FState[here].ImageIndex = imageOf(slot.Pfad);
            if (neu != Count)
                FState[neu].ImageIndex = FState[here].ImageIndex;
        }
    };
    apply(TPgmExtern::Editor, ListPopUpEditor, QStringLiteral("Datei in %1 öffnen"), Count);
    apply(TPgmExtern::DateiManager, ListPopUpDM, QStringLiteral("%1 hier öffnen"), ListPopUpNeuDM);
    apply(TPgmExtern::Command, ListPopUpDOS, QStringLiteral("%1 hier öffnen"), ListPopUpNeuDOS);
}
