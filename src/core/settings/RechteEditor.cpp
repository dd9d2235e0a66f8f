/*
 * Backs the administrators' rights dialog. It keeps the list names found on disk in FListen, with
 * FListFiles mapping each name to its file, and keeps the groups and users with their rights in
 * FDaten. LoadRightsTrees must run first: it fills both and records FGelesen and FHash as the
 * baseline. Adding, renaming and deleting lists touch the disk at once and then carry the change
 * into FDaten. Changes to groups, users and rights stay in memory and only set FRechteMod.
 * ApplyRights writes Rechte.INI only when FDaten differs from that baseline.
 */
#include "settings/RechteEditor.h"

#include "dialogs/Meldungen.h"
#include "entries/ListFile.h"
#include "settings/KorSystemPar.h"
#include "settings/QZIniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString Schreiben = QStringLiteral("Schreiben");
const QString Lesen = QStringLiteral("Lesen");
// Names may not hold these beside the invalid file-name characters; renaming allows "=".
const QString ExtraNew = QStringLiteral("[]@=");
// Used for group and user renames, so "=" can separate a user's name from his alias, as in
// "Meier=MM".
const QString ExtraRename = QStringLiteral("[]@");

// True when some entry in `names` matches `name` by TRechteDaten::SameName, skipping entries that
// match `except`. Renames pass the node's old name as `except`, so a name never collides with
// itself. An empty `except` is the default.
bool Contains(const QStringList& names, const QString& name, const QString& except = {}) {
    return std::any_of(names.cbegin(), names.cend(), [&](const QString& n) {
        return TRechteDaten::SameName(n, name) && !TRechteDaten::SameName(n, except);
    });
}

// Collects the Name fields of groups or users in their stored order. The result can then go to
// Contains or SortByName.
template <typename T> QStringList NamesOf(const QList<T>& items) {
    QStringList names;
    for (const T& item : items)
        names.append(item.Name);
    return names;
}

// The right of a list in `rechte`, or none.
TListenRecht* FindRecht(QList<TListenRecht>& rechte, const QString& liste) {
    // Returns a pointer into `rechte`, so the caller can change the right in place. The pointer is
    // valid only while that list is not resized.
    for (TListenRecht& r : rechte)
        if (TRechteDaten::SameName(r.Liste, liste))
            return &r;
    return nullptr;
}

void SortByName(QStringList& names) {
    // Sorts with TRechteDaten::Before, the same order the trees use.
    std::sort(names.begin(), names.end(), TRechteDaten::Before);
}

} // namespace

TRechteEditor::TRechteEditor(const TkorSystemPar& systemPar, IUiServices& ui)
    : FSystemPar(systemPar), FUi(ui), FDlg(ui), FUserDirectory(systemPar, ui) {
    FDlg.SetTitle(systemPar.FPgmExternalName);
}

QString TRechteEditor::UserText(const TRechteAnwender& user) {
    // A user with an empty alias shows only his name, for example "Meier". Otherwise the name and
    // alias are joined, as in "Meier=MM". Rename compares against this text to detect an unchanged
    // entry.
    return user.Alias.isEmpty() ? user.Name : user.Name + u'=' + user.Alias;
}

QString TRechteEditor::UserNode() const {
    // The lookup goes through FDaten, so the name comes back in its stored spelling. It is empty
    // when FUserNode matches no user, for example after that user was deleted.
    const TRechteAnwender* u = FDaten.FindAnwender(FUserNode);
    return u ? u->Name : QString();
}

QStringList TRechteEditor::UserWie() const {
    QStringList names = NamesOf(FDaten.Anwender);
    SortByName(names);
    // The empty first entry stands for "no template user"; AddAnwender then copies nothing.
    names.prepend(QString());
    return names;
}

QString TRechteEditor::NormalizeBlanks(const QString& text) {
    // Only the space character counts as a blank; tabs are left alone. Example: "  a   b  " loses
    // its leading blanks and becomes "a   b  ". The loop then reduces it to "a b ", and chop(1)
    // gives "a b".
    QString s = text;
    qsizetype lead = 0;
    while (lead < s.size() && s.at(lead) == u' ')
        ++lead;
    s.remove(0, lead);
    // Repeats until no double blank is left, because one replace pass could leave pairs behind in
    // longer runs.
    while (s.contains(QLatin1String("  ")))
        s.replace(QLatin1String("  "), QLatin1String(" "));
    if (s.endsWith(u' '))
        s.chop(1);
    return s;
}

QString TRechteEditor::SplitField(const QString& text, int index) {
    // Fields past the last "=" come back empty through value(). For "a=b=c", index 0 gives "a",
    // index 1 gives "b", and "c" is dropped. For "a", index 1 gives an empty string.
    return text.split(u'=').value(index);
}

void TRechteEditor::Modified() {
    // Only sets the flag. The actual decision to write comes from ApplyRights comparing FDaten
    // with FGelesen.
    FRechteMod = true;
}

// ---- reading ----

void TRechteEditor::ReadListen() {
    // Rebuilds both containers from scratch, so list files deleted outside the program disappear
    // as well.
    FListen.clear();
    FListFiles.clear();
    const QStringList files =
        QDir(FSystemPar.VarPathListen).entryList({QStringLiteral("Std-*.Liste")}, QDir::Files, QDir::Name);
    // Files arrive sorted by file name, so when two files give the same display name, the first
    // one keeps the entry. Names for which DisplayNameOf returns empty are skipped.
    for (const QString& file : files) {
        const QString name = TListFile::DisplayNameOf(file);
        if (name.isEmpty() || FListFiles.contains(name))
            continue;
        FListFiles.insert(name, file);
        FListen.append(name);
    }
    SortByName(FListen);
}

QString TRechteEditor::ListFile(const QString& name) const {
    // For a name missing from the map, the usual file name "Std-<name>.Liste" is built, so a
    // rename or delete still has a path to try.
    return FSystemPar.VarPathListen +
           FListFiles.value(name, QStringLiteral("Std-") + name + QStringLiteral(".Liste"));
}

bool TRechteEditor::ListExists(const QString& name) const {
    return Contains(FListen, name);
}

QByteArray TRechteEditor::FileHash() const {
    QFile file(FSystemPar.VarFileNameRechteIni);
    // A missing or unreadable file gives an empty hash, which WriteRechte compares against FHash.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

void TRechteEditor::LoadRightsTrees() {
    ReadListen();
    // The data is reset before reading, so a failed read leaves empty trees rather than stale
    // ones.
    FDaten = {};
    FReadable = true;
    const QString file = FSystemPar.VarFileNameRechteIni;
    if (!QFileInfo::exists(file)) {
        FDlg.StandardMeldung(4, file);
    } else if (!TRechteDaten::ReadFile(file, FDaten, nullptr)) {
        // Nothing may be written over a file that could not be read.
        FReadable = false;
        FDlg.StandardMeldung(51,
                             QStringLiteral("Unbekanntes Problem beim Auslesen der Rechtedatei.\r\nBitte "
                                            "Vorhandensein und Rechte des Verzeichnisses ..\\User\r\nund der "
                                            "Datei ") +
                                 file + QStringLiteral(" prüfen."),
                             QStringLiteral("Problemursache unbekannt"));
    }
    // FGelesen and FHash capture the state as loaded. ApplyRights and WriteRechte use them to skip
    // unchanged data and to detect someone else's write.
    FGelesen = FDaten;
    FHash = FileHash();
    // The current user's node starts as the logged-in user. Popup and AddListe use it, and Rename
    // keeps it pointing at the same user.
    FUserNode = FSystemPar.VarUser;
    FUserDirectory.Load();
}

// ---- new entries ----

bool TRechteEditor::CheckNewName(const QString& name, TRechteBaum baum) {
    if (!IsValidName(name, ExtraNew)) {
        FDlg.StandardMeldung(6, name, {}, ExtraNew);
        return false;
    }
    // Groups are checked only against groups and users only against users, so one name can appear
    // in both trees.
    const QStringList roots =
        baum == TRechteBaum::Gruppe ? NamesOf(FDaten.Gruppen) : NamesOf(FDaten.Anwender);
    if (Contains(roots, name)) {
        FDlg.StandardMeldung(7, name);
        return false;
    }
    return true;
}

bool TRechteEditor::AddGruppe(const QString& text) {
    const QString name = NormalizeBlanks(text);
    if (name.isEmpty() || !CheckNewName(name, TRechteBaum::Gruppe))
        return false;
    // The new group starts with no rights. Sorting right away keeps FDaten in tree order.
    FDaten.Gruppen.append({name, {}});
    FDaten.Sort();
    Modified();
    return true;
}

bool TRechteEditor::AddAnwender(const QString& text, const QString& wie) {
    const QString name = NormalizeBlanks(text);
    if (name.isEmpty() || !CheckNewName(name, TRechteBaum::Anwender))
        return false;
    TRechteAnwender user;
    user.Name = name;
    // An empty `wie`, or a name that matches no user, gives a user with no groups and no rights.
    // Only groups and rights are copied; alias and admin flag stay default.
    if (const TRechteAnwender* like = wie.isEmpty() ? nullptr : FDaten.FindAnwender(wie)) {
        user.Gruppen = like->Gruppen;
        user.Rechte = like->Rechte;
    }
    FDaten.Anwender.append(user);
    FDaten.Sort();
    Modified();
    return true;
}

bool TRechteEditor::AddListe(const QString& text, bool direct) {
    const QString name = NormalizeBlanks(text);
    if (name.isEmpty())
        return false;
    // Files brought along may have appeared since the dialog opened.
    ReadListen();
    // The duplicate check runs against the list just refreshed from disk. It comes before the name
    // check, so an existing name is reported as a duplicate.
    if (ListExists(name)) {
        FDlg.StandardMeldung(51,
                             QStringLiteral("Die Liste ") + name + u'\r' + QStringLiteral("existiert schon!"),
                             QStringLiteral("Doppelte Bezeichnung"));
        return false;
    }
    if (!IsValidName(name, ExtraNew)) {
        FDlg.StandardMeldung(6, name, {}, ExtraNew);
        return false;
    }
    const QString fileName = QStringLiteral("Std-") + name + QStringLiteral(".Liste");
    QFile file(FSystemPar.VarPathListen + fileName);
    // NewOnly makes the open fail when the file already exists, so a list created by someone else
    // in the meantime is never emptied.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        FDlg.StandardMeldung(51,
                             QStringLiteral("Die Liste ") + name +
                                 QStringLiteral(" konnte nicht angelegt werden:\r\n") + file.fileName() +
                                 QStringLiteral("\r\n") + file.errorString(),
                             QStringLiteral("Fehler beim Anlegen"));
        return false;
    }
    file.close();
    // The in-memory tables are updated directly instead of calling ReadListen again. The list
    // counts as a change of the rights dialog.
    FListFiles.insert(name, fileName);
    FListen.append(name);
    SortByName(FListen);
    Modified();
    if (direct) {
        // AddDirectRight: the creator may write the new list.
        if (TRechteAnwender* u = FDaten.FindAnwender(FUserNode); u && !FindRecht(u->Rechte, name)) {
            u->Rechte.append({name, Schreiben});
            FDaten.Sort();
        }
    }
    return true;
}

// ---- renaming ----

bool TRechteEditor::CanRename(const TRechteKnoten& node) const {
    // Only roots can be renamed, and the root named by GetStrAdminRechte is never one of them.
    return node.IsRoot() && node.Root != TkorSystemPar::GetStrAdminRechte();
}

bool TRechteEditor::Rename(const TRechteKnoten& node, const QString& text) {
    if (!CanRename(node)) {
        // Message 301 gets the node's name and the verb "umbenannt".
        FDlg.StandardMeldung(301, node.Root, {}, QStringLiteral("umbenannt"));
        return false;
    }
    const QString newText = NormalizeBlanks(text);
    if (newText.isEmpty())
        return false;
    // A list name with "=" would break the lines that give rights on it.
    const QString extra = node.Baum == TRechteBaum::Liste ? ExtraNew : ExtraRename;
    if (!IsValidName(newText, extra)) {
        FDlg.StandardMeldung(6, newText, {}, ExtraNew);
        return false;
    }
    switch (node.Baum) {
    case TRechteBaum::Gruppe: {
        TRechteGruppe* g = FDaten.FindGruppe(node.Root);
        if (!g)
            return false;
        // An unchanged name returns true without calling Modified.
        if (g->Name == newText)
            return true;
        if (Contains(NamesOf(FDaten.Gruppen), newText, node.Root)) {
            FDlg.StandardMeldung(7, newText);
            return false;
        }
        // Memberships are matched against the old name, so they must be renamed before g->Name
        // changes.
        for (TRechteAnwender& u : FDaten.Anwender)
            for (QString& member : u.Gruppen)
                if (TRechteDaten::SameName(member, g->Name))
                    member = newText;
        g->Name = newText;
        break;
    }
    case TRechteBaum::Anwender: {
        TRechteAnwender* u = FDaten.FindAnwender(node.Root);
        // The text before "=" is the new name and the text after it becomes the alias. "Meier=MM"
        // sets both; "Meier" clears the alias.
        const QString name = SplitField(newText, 0);
        if (!u || name.isEmpty())
            return false;
        // Compared with the full node text, so changing only the alias still counts as a change.
        if (UserText(*u) == newText)
            return true;
        if (Contains(NamesOf(FDaten.Anwender), name, node.Root)) {
            FDlg.StandardMeldung(7, newText);
            return false;
        }
        // Keeps FUserNode on the renamed user, so his protection against deletion in Popup still
        // applies.
        if (TRechteDaten::SameName(u->Name, FUserNode))
            FUserNode = name;
        u->Name = name;
        u->Alias = SplitField(newText, 1);
        break;
    }
    case TRechteBaum::Liste:
        // The exact map key is required here; a name in other letters does not count.
        if (!FListFiles.contains(node.Root))
            return false;
        if (node.Root == newText)
            return true;
        if (Contains(FListen, newText, node.Root)) {
            FDlg.StandardMeldung(7, newText);
            return false;
        }
        // On a failed file rename, nothing in memory changes and neither Modified nor Sort is
        // called.
        if (!RenameList(node.Root, newText))
            return false;
        break;
    }
    FDaten.Sort();
    Modified();
    return true;
}

bool TRechteEditor::RenameList(const QString& oldName, const QString& newName) {
    // ListFile is resolved before the maps change, so the old path is the real file on disk.
    const QString oldFile = ListFile(oldName);
    const QString newFileName = QStringLiteral("Std-") + newName + QStringLiteral(".Liste");
    const QString newFile = FSystemPar.VarPathListen + newFileName;
    // A shown list with unsaved changes is saved first, or nothing happens.
    if (Hooks.BeforeChange && !Hooks.BeforeChange(oldFile))
        return false;
    // Never over another file: a name differing only in letter case is a rename of its own.
    const bool otherFile = QFileInfo::exists(newFile) && QFileInfo(newFile) != QFileInfo(oldFile);
    // QFile::rename does not overwrite an existing target. The explicit check catches the case
    // first, so the message names the conflict instead of a generic failure.
    if (otherFile || !QFile::rename(oldFile, newFile)) {
        FDlg.StandardMeldung(9, oldFile, {}, newFile);
        return false;
    }
    // The map and the name list are kept in step, and the list is sorted again because the new
    // name may belong elsewhere.
    FListFiles.remove(oldName);
    FListFiles.insert(newName, newFileName);
    FListen.removeOne(oldName);
    FListen.append(newName);
    SortByName(FListen);
    // Every group and user right on the old name is moved to the new one, so no right is left
    // pointing at a missing file.
    const auto follow = [&](QList<TListenRecht>& rechte) {
        for (TListenRecht& r : rechte)
            if (TRechteDaten::SameName(r.Liste, oldName))
                r.Liste = newName;
    };
    for (TRechteGruppe& g : FDaten.Gruppen)
        follow(g.Rechte);
    for (TRechteAnwender& u : FDaten.Anwender)
        follow(u.Rechte);
    // The hook runs last, after the files and the rights already agree.
    if (Hooks.Renamed)
        Hooks.Renamed(oldFile, newFile);
    return true;
}

// ---- deleting ----

bool TRechteEditor::Delete(const TRechteKnoten& node) {
    // Uses the popup's rule, so the logged-in user's own node cannot be deleted from here either.
    if (!Popup(node).DeleteEnabled)
        return false;
    const QString text = node.IsRoot() ? node.Root : node.Child;
    if (FDlg.Confirm(303, text) != DlgResult::Yes)
        return false;
    // Set as soon as the user confirms, even when the deletion then fails.
    FReloadRechte = true;
    if (node.Baum == TRechteBaum::Liste) {
        if (!DeleteList(node.Root))
            return false;
    } else if (node.Baum == TRechteBaum::Gruppe) {
        TRechteGruppe* g = FDaten.FindGruppe(node.Root);
        if (!g)
            return false;
        if (node.IsRoot()) {
            // A group root is first removed from every user's memberships, then from the group
            // list, so no user keeps a dangling group name.
            for (TRechteAnwender& u : FDaten.Anwender)
                u.Gruppen.removeIf([&](const QString& m) { return TRechteDaten::SameName(m, node.Root); });
            FDaten.Gruppen.removeIf(
                [&](const TRechteGruppe& x) { return TRechteDaten::SameName(x.Name, node.Root); });
        } else {
            g->Rechte.removeIf(
                [&](const TListenRecht& r) { return TRechteDaten::SameName(r.Liste, node.Child); });
        }
    } else {
        TRechteAnwender* u = FDaten.FindAnwender(node.Root);
        if (!u)
            return false;
        if (node.IsRoot())
            FDaten.Anwender.removeIf(
                [&](const TRechteAnwender& x) { return TRechteDaten::SameName(x.Name, node.Root); });
        else if (node.Image == RechteImage::Gruppe)
            u->Gruppen.removeIf([&](const QString& m) { return TRechteDaten::SameName(m, node.Child); });
        else
            u->Rechte.removeIf(
                [&](const TListenRecht& r) { return TRechteDaten::SameName(r.Liste, node.Child); });
    }
    // Nothing is written to Rechte.INI here. The removal waits for ApplyRights like any other
    // edit.
    Modified();
    return true;
}

bool TRechteEditor::DeleteList(const QString& name) {
    const QString file = ListFile(name);
    if (Hooks.BeforeChange && !Hooks.BeforeChange(file))
        return false;
    // Into the desktop's trash, where it can be fetched back.
    if (!QFile::moveToTrash(file)) {
        FDlg.StandardMeldung(8, file);
        return false;
    }
    FListFiles.remove(name);
    FListen.removeOne(name);
    // Rights on a list of the same name in other letters stay while that list is there.
    if (!ListExists(name))
        RemoveListRights(name);
    if (Hooks.Deleted)
        Hooks.Deleted(file);
    return true;
}

void TRechteEditor::RemoveListRights(const QString& name) {
    // Drops rights on `name` from every group and every user.
    const auto drop = [&](QList<TListenRecht>& rechte) {
        rechte.removeIf([&](const TListenRecht& r) { return TRechteDaten::SameName(r.Liste, name); });
    };
    for (TRechteGruppe& g : FDaten.Gruppen)
        drop(g.Rechte);
    for (TRechteAnwender& u : FDaten.Anwender)
        drop(u.Rechte);
}

// ---- popup ----

TRechtePopup TRechteEditor::Popup(const TRechteKnoten& node) const {
    TRechtePopup p;
    // Only user-tree nodes resolve to a user, so admin and delete rules tied to a user apply only
    // there.
    const TRechteAnwender* user =
        node.Baum == TRechteBaum::Anwender ? FDaten.FindAnwender(node.Root) : nullptr;
    p.AdminVisible = node.IsRoot() && user;
    p.AdminChecked = p.AdminVisible && user->Admin;
    p.RenameVisible = node.IsRoot();
    // The current user cannot take away his own node.
    p.DeleteEnabled = !(node.IsRoot() && user && TRechteDaten::SameName(user->Name, FUserNode));
    // The write toggle appears only on list-right children in the group and user trees, never in
    // the list tree.
    p.WriteVisible = !node.IsRoot() && node.Image == RechteImage::Liste && node.Baum != TRechteBaum::Liste;
    if (p.WriteVisible) {
        // The rights are copied into a local list because FindRecht needs a non-const list and
        // this method is const.
        QList<TListenRecht> rechte;
        if (node.Baum == TRechteBaum::Gruppe) {
            if (const TRechteGruppe* g = FDaten.FindGruppe(node.Root))
                rechte = g->Rechte;
        } else if (user) {
            rechte = user->Rechte;
        }
        const TListenRecht* r = FindRecht(rechte, node.Child);
        // A right stored as anything other than Schreiben shows as unchecked.
        p.WriteChecked = r && r->Recht == Schreiben;
    }
    return p;
}

void TRechteEditor::ToggleSchreiben(const TRechteKnoten& node) {
    // Reuses the popup's visibility rule, so only list-right children get toggled.
    if (!Popup(node).WriteVisible)
        return;
    QList<TListenRecht>* rechte = nullptr;
    if (node.Baum == TRechteBaum::Gruppe) {
        if (TRechteGruppe* g = FDaten.FindGruppe(node.Root))
            rechte = &g->Rechte;
    } else if (TRechteAnwender* u = FDaten.FindAnwender(node.Root)) {
        rechte = &u->Rechte;
    }
    TListenRecht* r = rechte ? FindRecht(*rechte, node.Child) : nullptr;
    if (!r)
        return;
    // Schreiben becomes Lesen; Lesen, or any other stored value, becomes Schreiben.
    r->Recht = r->Recht == Schreiben ? Lesen : Schreiben;
    Modified();
}

void TRechteEditor::ToggleAdmin(const TRechteKnoten& node) {
    if (!Popup(node).AdminVisible)
        return;
    TRechteAnwender* u = FDaten.FindAnwender(node.Root);
    // AdminVisible is only true when the user was found, so `u` is not null here.
    u->Admin = !u->Admin;
    Modified();
}

// ---- drag and drop ----

bool TRechteEditor::ZielNodeOK(const TRechteKnoten& source, const TRechteKnoten& target) const {
    // A list can be dragged either as a root of the list tree or as a list right below a group.
    // User-tree children are never valid sources.
    const bool list = source.Baum == TRechteBaum::Liste
                          ? source.IsRoot()
                          : source.Baum == TRechteBaum::Gruppe && source.Image == RechteImage::Liste;
    const bool group = source.Baum == TRechteBaum::Gruppe && source.IsRoot();
    // Groups only accept lists, and never the admin-rights group. Users accept lists and groups.
    // The list tree accepts nothing.
    if (target.Baum == TRechteBaum::Gruppe)
        return list && target.Root != TkorSystemPar::GetStrAdminRechte() && FDaten.FindGruppe(target.Root);
    if (target.Baum == TRechteBaum::Anwender)
        return (list || group) && FDaten.FindAnwender(target.Root);
    return false;
}

bool TRechteEditor::Drop(const TRechteKnoten& source, const TRechteKnoten& target) {
    if (!ZielNodeOK(source, target))
        return false;
    if (source.Baum == TRechteBaum::Gruppe && source.IsRoot()) {
        // ZielNodeOK has already confirmed that the target user and, for a group source, the group
        // both exist, so these lookups are not null.
        TRechteAnwender* u = FDaten.FindAnwender(target.Root);
        if (Contains(u->Gruppen, source.Root))
            return false;
        // The membership stores the group's stored spelling, not the dragged node's text.
        u->Gruppen.append(FDaten.FindGruppe(source.Root)->Name);
    } else {
        // A list from the list tree gets the write right; a right from a group keeps its own.
        TListenRecht recht{source.IsRoot() ? source.Root : source.Child, Schreiben};
        if (!source.IsRoot()) {
            const TRechteGruppe* g = FDaten.FindGruppe(source.Root);
            QList<TListenRecht> rechte = g ? g->Rechte : QList<TListenRecht>();
            const TListenRecht* r = FindRecht(rechte, source.Child);
            if (!r)
                return false;
            recht = *r;
        }
        QList<TListenRecht>& rechte = target.Baum == TRechteBaum::Gruppe
                                          ? FDaten.FindGruppe(target.Root)->Rechte
                                          : FDaten.FindAnwender(target.Root)->Rechte;
        // A name the target already holds is refused instead of being duplicated or overwritten.
        if (FindRecht(rechte, recht.Liste))
            return false;
        rechte.append(recht);
    }
    FDaten.Sort();
    Modified();
    return true;
}

// ---- the user directory ----

void TRechteEditor::SetSuchCheck(bool value) {
    // Modified is set only when the user-directory choice reports an actual change.
    if (FUserDirectory.SetSuchCheck(value))
        Modified();
}

void TRechteEditor::SetSuchpfad(const QString& path) {
    if (FUserDirectory.SetSuchpfad(path))
        Modified();
}

// ---- applying ----

bool TRechteEditor::ApplyRights() {
    // Without a change since the last apply, nothing is written and the call succeeds.
    if (!FRechteMod)
        return true;
    // Rights equal to the baseline are not written, even when FRechteMod is set. An add-and-remove
    // therefore leaves the file untouched.
    if (FDaten != FGelesen && !WriteRechte())
        return false;
    if (FUserDirectory.Changed() && !FUserDirectory.Write())
        return false;
    // Cleared only after both writes succeed, so a failure leaves the edits pending for the next
    // try.
    FRechteMod = false;
    return true;
}

bool TRechteEditor::WriteRechte() {
    const QString file = FSystemPar.VarFileNameRechteIni;
    // After a failed read the file on disk may still hold data, so overwriting it with what was
    // loaded would lose that data.
    if (!FReadable) {
        FDlg.StandardMeldung(
            51,
            QStringLiteral("Die Rechtedatei\r\n") + file +
                QStringLiteral("\r\nkonnte nicht gelesen werden und wird nicht überschrieben."),
            QStringLiteral("Rechte nicht gespeichert"));
        return false;
    }
    // When the file was missing at load and still is, both hashes are empty and no question is
    // asked. When it changed or appeared meanwhile, the user decides.
    if (FileHash() != FHash &&
        FDlg.JSDialogConfirm(QStringLiteral("Die Rechtedatei\r\n") + file +
                             QStringLiteral("\r\nwurde inzwischen von jemand anderem geändert.\r\n\r\n"
                                            "Soll sie mit diesen Einstellungen überschrieben werden?")) !=
            DlgResult::Yes)
        return false;
    QString error;
    const QString folder = QFileInfo(file).absolutePath();
    // QDir::mkdir creates only the last folder, so a missing parent folder makes the write fail
    // with this message.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        error = QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(folder);
    if (!error.isEmpty() || !FDaten.WriteFile(file, &error)) {
        FDlg.StandardMeldung(51,
                             QStringLiteral("Die Rechtedatei\r\n") + file +
                                 QStringLiteral("\r\nkonnte nicht geschrieben werden:\r\n") + error,
                             QStringLiteral("Rechte nicht gespeichert"));
        return false;
    }
    // After a write, the written state becomes the new baseline, and the program is told to reload
    // the rights.
    FGelesen = FDaten;
    FHash = FileHash();
    FReloadRechte = true;
    return true;
}
