/*
 * Backs the properties dialog of one entry. Open reads the node's entry into Fields, decides in
 * FLayout which parts are shown and which are editable from the kind and the write right, and
 * loads the note into the editor. The browse, icon and start-folder methods change Fields and set
 * Modified, while OkEnabled says whether the fields are enough for the kind. Store writes Fields
 * back: the label is checked first, then, only when Modified is set, the name, path, kind,
 * kind-specific data, note, icon and start data are written, and last the label is applied and the
 * tree sorted. FNode and FEntry, set by Open, are read by every later call, so Open has to come
 * first.
 */
#include "editing/EntryProperties.h"

#include "dialogs/DlgMeldungen.h"
#include "editing/EntryEditing.h"
#include "entries/ExpandPath.h"
#include "entries/StdEntry.h"
#include "notes/NoteBinding.h"
#include "services/IconService.h"
#include "services/PlatformServices.h"
#include "services/UiServices.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "tree/DirectoryFill.h"
#include "tree/StdTree.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The kinds for which Store writes start parameters and a start folder.
bool IsProgramKind(int art) {
    return art == artVerknuepftesProgramm || art == artProgramm;
}

// A folder as stored for kinds 100, 101 and 201: without its final "/", except "/" itself.
QString WithoutTrailingDelimiter(QString path) {
    // Every trailing "/" goes: "/a//" becomes "/a", and both "/" and "//" end as "/".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// The directory entry whose masks a folder inside it shows.
const TStdEntry* DirectoryOf(const TTreeNode* node) {
    // The walk starts at the node itself, so a directory entry finds itself and a folder inside
    // finds the nearest directory above it.
    for (const TTreeNode* n = node; n; n = n->Parent())
        if (n->Entry() && n->Entry()->Art() == artVerzeichnis)
            return n->Entry();
    return nullptr;
}

} // namespace

TEntryProperties::TEntryProperties(const TServices& services) : FServices(services) {}

QString TEntryProperties::ArtText(int art, const QString& ext) const {
    QString text = TStdEntry::GetDescription(art);
    if (art == artVerknuepftesProgramm)
        text += QStringLiteral(" mit *.") + ext;
    return text;
}

void TEntryProperties::Open(TTreeNode* node, INoteEditor& note, bool darkMode) {
    // All state is reset before the entry is checked, so nothing of the previous node survives; a
    // node without an entry leaves the dialog empty with a read-only note.
    FNode = node && node->Entry() ? node : nullptr;
    FEntry = FNode ? FNode->Entry() : nullptr;
    Fields = {};
    FLayout = {};
    FSchreibrecht = false;
    Modified = false;
    note.Clear();
    note.SetNotice(QString());
    if (!FEntry) {
        note.SetReadOnly(true);
        return;
    }
    const TStdEntry& e = *FEntry;
    const int art = e.Art();
    FLayout.FileGroup = true;
    Fields.Bez = e.KurzInfo();
    Fields.Name = e.Name();
    Fields.Icon = e.IconName();
    // The path field shows the path only when the entry stores one; internet links always show
    // theirs.
    Fields.Spez = e.PathSave() || art == artInternetlink ? e.Path() : QString();
    Fields.Ext = art == artVerknuepftesProgramm ? e.SpezString() : QString();
    Fields.Art = ArtText(art, Fields.Ext);
    // A silent check: no message is shown when the right is missing.
    FSchreibrecht = FServices.Editing.GibSchreibRecht(FNode, false, false);

    FLayout.IconRow = e.ChangeIconPosible();
    FLayout.IconBrowse = FSchreibrecht;

    if (art == artVerzeichnis || art == artOrdnerImVerzeichnis) {
        FLayout.SelectGroup = true;
        if (const TStdEntry* dir = DirectoryOf(FNode)) {
            // Masks and options come from the directory entry even when the node is a folder
            // inside it, but only the directory itself, with the write right, may edit them.
            Fields.Masks = TDirectoryMasks::Split(dir->SpezString());
            if (const TDataSpezDir* options = dir->Dir())
                Fields.Options = *options;
        }
        FLayout.MasksReadOnly = !(art == artVerzeichnis && FSchreibrecht);
    }

    // The note is loaded before the rights are decided, because whether it was kept whole decides
    // below whether it stays read-only.
    const bool noteKept = LoadNote(e, note, darkMode);

    // Other kinds keep SpezReadOnly as the reset layout left it.
    switch (art) {
    case artDatei:
    case artProgramm:
    case artPowershell:
    case artDateimanager:
    case artInternetlink:
    case artVerzeichnis:
        FLayout.SpezReadOnly = false;
        break;
    default:
        break;
    }
    // The browse button for the path appears only for entries with a path of their own that are
    // neither folder contents, internet links nor special folders.
    FLayout.SpezBrowseVisible =
        e.HasPath() && !e.IsTemp() && art != artInternetlink && art != artSpezialVerzeichnis;

    // Groups, notes and special folders hide the file group and keep NameReadOnly as the reset
    // left it.
    switch (art) {
    case artVerknuepftesProgramm:
    case artPowershell:
    case artDateimanager:
    case artVerzeichnis:
    case artOrdnerImVerzeichnis:
    case artListe:
        FLayout.NameReadOnly = true;
        break;
    case artInternetlink:
        FLayout.NameCaption = QStringLiteral("Internetseite");
        FLayout.SpezCaption = QStringLiteral("Abfragetext");
        FLayout.NameReadOnly = false;
        break;
    case artSpezialVerzeichnis:
    case artGruppe:
    case artNotiz:
        FLayout.FileGroup = false;
        break;
    default:
        FLayout.NameReadOnly = false;
        break;
    }

    // Only entries with program data get the start fields; a linked program's parameters stay
    // read-only because BrowseSpez takes them from the extension's program.
    if (const TDataSpezEXE* exe = e.Exe()) {
        Fields.StartPar = exe->FStartPar;
        Fields.StartDir = exe->FStartPfad;
        Fields.StartDirSet = !exe->FStartPfad.isEmpty();
        FLayout.StartParReadOnly = art == artVerknuepftesProgramm || !FSchreibrecht;
        FLayout.StartBox = FSchreibrecht;
    }

    // Rights: read-only without the write right; a list root keeps its label and file, and
    // only administrators write its note.
    bool noteEditable = true;
    FLayout.BezReadOnly = false;
    // Without the write right the label, name and path become read-only whatever the kind allowed
    // above.
    if (!FSchreibrecht) {
        FLayout.BezReadOnly = FLayout.NameReadOnly = FLayout.SpezReadOnly = true;
        noteEditable = false;
    } else if (art == artListe) {
        FLayout.BezReadOnly = FLayout.NameReadOnly = true;
        noteEditable = FServices.Tree.UserPar().FWartung;
    }
    // The path browse button and OK follow the note's editability, so a list root opened by a
    // non-administrator has no OK, and Store then refuses.
    FLayout.SpezBrowse = noteEditable;
    FLayout.OkVisible = noteEditable;
    // A note with pictures or objects is only shown, so storing can never drop them.
    FLayout.NoteReadOnly = !noteEditable || !noteKept;
    if (noteEditable && !noteKept)
        FLayout.NoteNotice = NoticeDroppedContent();
    note.SetReadOnly(FLayout.NoteReadOnly);
    note.SetNotice(FLayout.NoteNotice);
}

bool TEntryProperties::OkEnabled() const {
    // A blank label always disables OK; then per kind: a file needs a name and a path, the
    // folder-like kinds only a path, groups and notes nothing more, all others a name.
    if (!FEntry || Fields.Bez.trimmed().isEmpty())
        return false;
    switch (FEntry->Art()) {
    case artDatei:
        return !Fields.Name.isEmpty() && !Fields.Spez.isEmpty();
    case artPowershell:
    case artDateimanager:
    case artVerzeichnis:
    case artOrdnerImVerzeichnis:
        return !Fields.Spez.isEmpty();
    case artGruppe:
    case artNotiz:
        return true;
    default:
        return !Fields.Name.isEmpty();
    }
}

bool TEntryProperties::StartGroupVisible() const {
    // Only plain programs show the start group, not linked programs.
    return FEntry && FEntry->Art() == artProgramm;
}

bool TEntryProperties::IconDeleteEnabled() const {
    return FSchreibrecht && !Fields.Icon.isEmpty();
}

void TEntryProperties::SetStartDirChecked(bool checked) {
    Fields.StartDirSet = checked;
    // Checking the box with no start folder yet proposes the folder part of the path field;
    // unchecking clears it, so Store writes an empty start folder.
    if (checked && Fields.StartDir.isEmpty())
        Fields.StartDir = ExtractFilePath(IncludeTrailingPathDelimiter(Fields.Spez));
    else if (!checked)
        Fields.StartDir.clear();
    Modified = true;
}

QString TEntryProperties::StartDirTitle() const {
    return QStringLiteral("Startpfad für ") + (FEntry ? FEntry->GetDescription() : QString()) +
           QStringLiteral(" festlegen");
}

bool TEntryProperties::ChooseStartDir() {
    // Only while the start box is shown and checked.
    if (!FEntry || !FLayout.StartBox || !Fields.StartDirSet)
        return false;
    const TkorSystemPar& sp = FServices.Tree.SystemPar();
    // The chooser starts at the start folder, or at the path field when none is set, expanded with
    // the system's drive settings.
    const QString start = ExpandPath(Fields.StartDir.isEmpty() ? Fields.Spez : Fields.StartDir,
                                     sp.GetKorDrive(), TkorSystemPar::GetStrMyDrive());
    const QString folder = FServices.Ui.ChooseFolder(StartDirTitle(), start);
    // An empty answer counts as cancelled and changes nothing.
    if (folder.isEmpty())
        return false;
    Fields.StartDir = folder;
    Modified = true;
    return true;
}

bool TEntryProperties::BrowseSpez() {
    if (!FEntry || !FLayout.SpezBrowseVisible || !FLayout.SpezBrowse)
        return false;
    const TkorSystemPar& sp = FServices.Tree.SystemPar();
    const auto expand = [&](const QString& path) {
        return ExpandPath(path, sp.GetKorDrive(), TkorSystemPar::GetStrMyDrive());
    };
    const int art = FEntry->Art();
    // A linked program is chosen whole through the extension dialog: the program's path and name
    // go into the fields, and its parameters replace the start parameters; an empty program
    // cancels.
    if (art == artVerknuepftesProgramm) {
        QString ext = Fields.Ext, pgm, para;
        if (!FServices.Ui.AskForExt(ext, pgm, para) || pgm.isEmpty())
            return false;
        Fields.Spez = ExtractFilePath(pgm);
        Fields.Name = ExtractFileName(pgm);
        Fields.Ext = ext;
        Fields.Art = ArtText(art, ext);
        Fields.StartPar = para;
        Modified = true;
        return true;
    }
    if (art == artPowershell || art == artDateimanager || art == artVerzeichnis) {
        const QString title = art == artPowershell     ? QStringLiteral("Pfad für Powershell festlegen")
                              : art == artDateimanager ? QStringLiteral("Pfad für Dateimanager festlegen")
                                                       : QStringLiteral("Verzeichnis auswählen");
        const QString folder = FServices.Ui.ChooseFolder(title, expand(Fields.Spez));
        if (folder.isEmpty())
            return false;
        Fields.Spez = folder;
        Modified = true;
        return true;
    }
    // A file: start in its folder, or the nearest existing folder above it, or where the PATH
    // finds the program of that name.
    QString start = Fields.Spez.isEmpty() ? ExtractFilePath(FServices.Tree.FindInPath(Fields.Name))
                                          : expand(WithoutTrailingDelimiter(Fields.Spez));
    // Walks up to the nearest existing folder: "/home/u/gone/x.txt" tries "/home/u/gone", then
    // "/home/u"; a slash at index 0 yields "/", and no slash leaves start empty.
    while (!start.isEmpty() && !QFileInfo(start).isDir()) {
        const qsizetype slash = WithoutTrailingDelimiter(start).lastIndexOf(u'/');
        start = slash > 0 ? start.left(slash) : slash == 0 ? QStringLiteral("/") : QString();
    }
    // The name's extension is offered first: "run.sh" gives "sh-Dateien (*.sh);;Alle Dateien (*)".
    const QString ext = QFileInfo(Fields.Name).suffix();
    QString filter = QStringLiteral("Alle Dateien (*)");
    if (!ext.isEmpty())
        filter = ext + QStringLiteral("-Dateien (*.") + ext + QStringLiteral(");;") + filter;
    TFileChoice choice;
    if (!FServices.Ui.ChooseFiles(QStringLiteral("Dokument oder Programm auswählen"), start, Fields.Name,
                                  filter, choice) ||
        choice.Files.isEmpty())
        return false;
    // Only the first chosen file is taken.
    Fields.Name = ExtractFileName(choice.Files.first());
    Fields.Spez = ExtractFilePath(choice.Files.first());
    Modified = true;
    return true;
}

bool TEntryProperties::BrowseIcon() {
    if (!FEntry || !FLayout.IconRow || !FLayout.IconBrowse)
        return false;
    QString icon = Fields.Icon;
    const TkorSystemPar& sp = FServices.Tree.SystemPar();
    // The chooser starts on the file the icon names, "$myDrive$" resolved.
    const qsizetype comma = icon.lastIndexOf(u',');
    const QString file = comma >= 0 ? icon.left(comma) : icon;
    if (file.contains(u'/'))
        icon = ExpandPath(file, sp.GetKorDrive(), TkorSystemPar::GetStrMyDrive()) +
               (comma >= 0 ? icon.mid(comma) : QString());
    // Choosing the same icon counts as cancel, so Modified stays untouched.
    if (!FServices.Ui.ChooseIcon(icon) || icon == Fields.Icon)
        return false;
    Fields.Icon = icon;
    Modified = true;
    return true;
}

void TEntryProperties::ClearIcon() {
    if (Fields.Icon.isEmpty() || !FSchreibrecht)
        return;
    Fields.Icon.clear();
    Modified = true;
}

QStringList TEntryProperties::NormalizedMasks(const QStringList& lines) {
    QStringList masks;
    for (const QString& line : lines) {
        // Each line is trimmed and upper-cased, empty ones drop, and the rest is sorted without
        // duplicates: "*.txt", " *.TXT " and "" give just "*.TXT".
        const QString mask = line.trimmed().toUpper();
        if (!mask.isEmpty())
            masks << mask;
    }
    std::sort(masks.begin(), masks.end());
    masks.erase(std::unique(masks.begin(), masks.end()), masks.end());
    return masks;
}

int TEntryProperties::KindForName(const TStdEntry& e, const QString& path, const QString& name) const {
    const int art = e.Art();
    // A linked program gets its file only from the extension's program.
    if ((art != artDatei && art != artProgramm) || name == e.Name())
        return art;
    // From here the kind is derived again only for files and programs whose name changed.
    const TkorSystemPar& sp = FServices.Tree.SystemPar();
    const QString file =
        ExpandPath(IncludeTrailingPathDelimiter(path), sp.GetKorDrive(), TkorSystemPar::GetStrMyDrive()) +
        name;
    const QFileInfo fi(file);
    // An empty path or a name that is no existing file keeps the kind; otherwise an ".exe" name,
    // in any case, or a file the platform calls a program, makes it a program.
    if (path.isEmpty() || !fi.isFile())
        return art;
    const bool program = ExtractFileExt(name).compare(QLatin1String(".exe"), Qt::CaseInsensitive) == 0 ||
                         FServices.Tree.Platform().IsProgramFile(fi.absoluteFilePath());
    return program ? artProgramm : artDatei;
}

QString TEntryProperties::NewPath(const TStdEntry& e) const {
    // Entries without a path of their own, and folder contents, keep the field text as it is;
    // others get a trailing delimiter, and an empty field stays empty.
    if (!e.HasPath() || e.IsTemp())
        return Fields.Spez;
    return Fields.Spez.isEmpty() ? QString() : IncludeTrailingPathDelimiter(Fields.Spez);
}

void TEntryProperties::StoreDirectory(TStdEntry& e) {
    const QString masks = TDirectoryMasks::Join(NormalizedMasks(Fields.Masks));
    const TDataSpezDir* old = e.Dir();
    // The directory is refreshed only when the masks or one of the four options differ, or when no
    // options were stored yet.
    const bool changed = masks != e.SpezString() || !old ||
                         old->FAuswahlDrehen != Fields.Options.FAuswahlDrehen ||
                         old->FIncludeDir != Fields.Options.FIncludeDir ||
                         old->FIncludeHidden != Fields.Options.FIncludeHidden ||
                         old->FIncludeSystem != Fields.Options.FIncludeSystem;
    if (!changed)
        return;
    e.SetSpezString(masks);
    e.SetDirOptions(Fields.Options);
    if (FServices.DirectoryFill)
        FServices.DirectoryFill->Aktualisieren(FNode);
}

TEntryProperties::TStoreResult TEntryProperties::Store(INoteEditor& note, bool darkMode) {
    if (!FEntry || !FSchreibrecht || !FLayout.OkVisible)
        return TStoreResult::Nothing;
    TStdEntry& e = *FEntry;
    const TkorSystemPar& sp = FServices.Tree.SystemPar();
    if (Fields.Bez != e.KurzInfo()) {
        QString label = TStdEntry::OneLineLabel(Fields.Bez);
        label.replace(u'|', u' ');
        Fields.Bez = TrimControl(label);
        // The label is cleaned first; when the cleaned label equals the old one, no check runs. A
        // taken label shows message 7, resets the field and returns before any other field is
        // stored.
        if (Fields.Bez != e.KurzInfo() && !FServices.Tree.CheckEntry(Fields.Bez, FNode, nullptr)) {
            TDlgMeldungen dlg(FServices.Ui);
            dlg.SetTitle(sp.FPgmExternalName);
            dlg.StandardMeldung(7, Fields.Bez);
            Fields.Bez = e.KurzInfo();
            return TStoreResult::LabelTaken;
        }
    }
    // Nothing past the label check is written unless a field change set Modified.
    if (!Modified)
        return TStoreResult::Nothing;

    // The path is worked out before the kind because KindForName looks for the file at that path.
    const QString path = NewPath(e);
    const int art = KindForName(e, path, Fields.Name);
    e.SetName(Fields.Name);
    e.SetPath(sp.SetMyDrive(path));
    // Also for the same kind: whether a program's folder is stored follows the path given.
    e.SetArt(art);
    switch (art) {
    case artVerknuepftesProgramm:
        e.SetSpezString(Fields.Ext);
        break;
    case artProgramm:
        // A program without a folder gets the folder where the PATH finds its name.
        if (e.Path().isEmpty())
            e.SetPath(ExtractFilePath(FServices.Tree.FindInPath(e.Name())));
        break;
    case artPowershell:
    case artDateimanager:
        // Folder kinds are stored without the final "/" that NewPath added.
        e.SetPath(WithoutTrailingDelimiter(e.Path()));
        break;
    case artVerzeichnis:
        e.SetPath(WithoutTrailingDelimiter(e.Path()));
        StoreDirectory(e);
        break;
    default:
        break;
    }
    // A read-only note is not written back, which keeps a note with pictures or objects whole.
    if (!note.IsReadOnly())
        NoteChange(e, note, false, darkMode);
    e.SetIconName(sp.SetMyDrive(Fields.Icon));
    if (IsProgramKind(e.Art())) {
        e.SetStartPar(Fields.StartPar);
        e.SetStartPfad(sp.SetMyDrive(Fields.StartDirSet ? Fields.StartDir : QString()));
    }
    // The label goes last through ListeEdited, which applies the editing rules; its result is not
    // checked, and the icon and sort follow either way.
    FServices.Editing.ListeEdited(FNode, Fields.Bez);
    FServices.Tree.Icons().SetIcon(e);
    FServices.Tree.Sort();
    return TStoreResult::Stored;
}
