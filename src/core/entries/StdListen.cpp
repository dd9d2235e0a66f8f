/*
 * Keeps the registry of lists offered in the menu and ties each entry to the top-level node that
 * shows its list, loading, hiding, saving and withdrawing those lists. Registry changes reach
 * observers by index through Notify, so a menu can follow the order of FMenuItems. A rights
 * refresh runs StartUpdate, then Add or ShowList for each granted list, which clear the removal
 * mark, and then EndUpdate, or CancelUpdate if the rights could not be read. Saving goes through
 * NeedsSaving, SaveGroup and SaveList, with FSync deciding whether a newer file on disk is merged,
 * written over or left for a rescue copy. Before a save, a withdrawal or a reload, OnStoreNote
 * moves the note being edited into its entry.
 */
#include "entries/StdListen.h"

#include "dialogs/DlgMeldungen.h"
#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "merge/ListSnapshot.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "tree/StdTree.h"

#include "util/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Whether `node` is the root of the list `entry` stands for. The caption alone is not enough:
// a shared list may carry the user's name, and the own list must never be taken for it.
bool IsRootOf(const TTreeNode* node, const TStdListEntry* entry, const TkorSystemPar& sp) {
    const TStdEntry* e = node->Entry();
    if (!e || !e->Liste() || node->Text() != entry->Caption())
        return false;
    // The own list's entry keeps only a file name, so it is matched by that name plus the user's
    // list folder. A shared list's entry holds the full path, so that path is rebuilt from the
    // node's path and name before comparing.
    if (entry->UserListe())
        return e->Name() == entry->Filename() && e->Path() == sp.VarPathListenUser;
    return IncludeTrailingPathDelimiter(e->Path()) + e->Name() == entry->Filename();
}

} // namespace

TStdListen::TStdListen(TStdTree& tree, TListFile& listFile, IUiServices& ui)
    : FTree(tree), FListFile(listFile), FUi(ui), FSync(tree, listFile.Associations(), ui) {}

TStdListen::~TStdListen() = default;

// A null observer, or one that is already registered, is ignored, so each observer hears each
// change once.
void TStdListen::AddObserver(IStdListenObserver* observer) {
    if (observer && std::find(FObservers.begin(), FObservers.end(), observer) == FObservers.end())
        FObservers.push_back(observer);
}

void TStdListen::RemoveObserver(IStdListenObserver* observer) {
    std::erase(FObservers, observer);
}

// Compares pointers only, so a pointer that is not registered, null included, gives -1.
int TStdListen::IndexOf(const TStdListEntry* entry) const {
    for (int i = 0; i < Count(); ++i)
        if (Entry(i) == entry)
            return i;
    return -1;
}

TStdListEntry* TStdListen::FindCaption(const QString& caption) const {
    // If two entries share a caption, the one registered first is returned.
    for (const auto& e : FMenuItems)
        if (e->FCaption == caption)
            return e.get();
    return nullptr;
}

TStdListEntry* TStdListen::FindFile(const QString& fileName) const {
    for (const auto& e : FMenuItems)
        if (e->FFilename == fileName)
            return e.get();
    return nullptr;
}

TStdListEntry* TStdListen::Add(const QString& aFileName, bool AChecked, bool Schreiben, bool IsUserList) {
    // A known file sends no ListAdded, and its caption, check mark and write right stay as they
    // were.
    if (TStdListEntry* known = FindFile(aFileName)) {
        known->FCheckForDelete = false;
        return known;
    }
    auto entry = std::make_unique<TStdListEntry>();
    entry->FFilename = aFileName;
    // The own list is named after the user, whatever the letter case of its file.
    entry->FCaption = IsUserList ? FTree.SystemPar().VarUser : TListFile::DisplayNameOf(aFileName);
    entry->FChecked = AChecked;
    entry->FUserListe = IsUserList;
    entry->FSchreiben = Schreiben;
    FMenuItems.push_back(std::move(entry));
    // The new entry is last, so its index is Count() - 1; for example, it is 3 when three entries
    // existed before.
    const int index = Count() - 1;
    Notify([&](IStdListenObserver* o) { o->ListAdded(index); });
    return FMenuItems.back().get();
}

void TStdListen::CheckForDelete(const QString& aFilename) {
    for (const auto& e : FMenuItems)
        if (e->FFilename == aFilename)
            e->FCheckForDelete = false;
}

void TStdListen::StartUpdate() {
    for (const auto& e : FMenuItems)
        e->FCheckForDelete = !e->FUserListe;
}

void TStdListen::CancelUpdate() {
    for (const auto& e : FMenuItems)
        e->FCheckForDelete = false;
}

void TStdListen::EndUpdate() {
    TNodeTree& tree = FTree.Tree();
    std::vector<TTreeNode*> doomed;
    // The loop walks backwards, so erasing at i leaves the indices still to visit unchanged.
    // Observers hear ListAboutToBeRemoved before the erase, while Entry(i) is still valid.
    for (int i = Count() - 1; i >= 0; --i) {
        TStdListEntry* entry = Entry(i);
        if (!entry->FCheckForDelete)
            continue;
        // Roots are only collected here, not deleted, so their data can still be copied below. A
        // node that matches two entries is taken only once.
        for (int k = 0; k < tree.TopLevelCount(); ++k) {
            TTreeNode* node = tree.TopLevel(k);
            if (IsRootOf(node, entry, FTree.SystemPar()) &&
                std::find(doomed.begin(), doomed.end(), node) == doomed.end())
                doomed.push_back(node);
        }
        Notify([&](IStdListenObserver* o) { o->ListAboutToBeRemoved(i); });
        FMenuItems.erase(FMenuItems.begin() + i);
    }
    // None of the withdrawn lists was shown, so the tree has nothing to remove.
    if (doomed.empty())
        return;
    // Unsaved changes of a list no longer granted are not lost: they go to a copy in the
    // user's own folder, never into the list's file.
    if (OnStoreNote && tree.Selected())
        OnStoreNote();
    QStringList rescued;
    for (TTreeNode* node : doomed) {
        const TDataSpezListe* l = node->Entry()->Liste();
        // Lists without changes, and lists that were not read to their end, get no copy.
        if (!l->FModifiziert || l->FLeseFehler)
            continue;
        const QString copy = WriteRescueCopy(node);
        // WriteRescueCopy returns empty when nothing could be written, and the message then says
        // so.
        rescued.append(copy.isEmpty() ? WithdrawnText(node->Text()) : WithdrawnText(node->Text(), copy));
    }
    {
        // All deletions run inside one TTreeUpdate bracket, which ends before the message is
        // shown.
        TTreeUpdate bracket(tree);
        for (TTreeNode* node : doomed)
            tree.Delete(node);
    }
    // One warning carries the messages for all rescued lists, separated by blank lines.
    if (!rescued.isEmpty())
        FUi.ShowMessageDialog(FTree.SystemPar().FPgmExternalName, rescued.join(QStringLiteral("\r\n\r\n")),
                              TMsgDlgType::Warning, FUi.MainWindowLeft(), TMsgDlgBtn::Ok);
}

QString TStdListen::WithdrawnText(const QString& listName, const QString& copy) {
    const QString lost =
        QStringLiteral("Die Liste \"%1\" steht Ihnen nicht mehr zur Verfügung.").arg(listName);
    // With an empty copy, the text says the changes could not be kept. Otherwise it ends with the
    // copy's file name on a new line.
    if (copy.isEmpty())
        return lost +
               QStringLiteral(" Ihre ungespeicherten Änderungen daran konnten nicht gesichert werden.");
    return lost + QStringLiteral(" Ihre ungespeicherten Änderungen daran stehen in der Kopie\r\n") + copy;
}

TTreeNode* TStdListen::RootOf(const TStdListEntry* entry) const {
    const TNodeTree& tree = FTree.Tree();
    for (int k = 0; k < tree.TopLevelCount(); ++k)
        if (IsRootOf(tree.TopLevel(k), entry, FTree.SystemPar()))
            return tree.TopLevel(k);
    return nullptr;
}

// Nothing is sent to observers when the state does not change.
void TStdListen::SetChecked(TStdListEntry* entry, bool checked) {
    if (entry->FChecked == checked)
        return;
    entry->FChecked = checked;
    const int index = IndexOf(entry);
    Notify([&](IStdListenObserver* o) { o->ListCheckedChanged(index); });
}

void TStdListen::ShowError(const QString& text) {
    FUi.ShowMessageDialog(FTree.SystemPar().FPgmExternalName, text, TMsgDlgType::Error, FUi.MainWindowLeft(),
                          TMsgDlgBtn::Ok);
}

// The error is shown whether or not a root exists; the result depends only on Root.
bool TStdListen::Report(const TListReadResult& result) {
    if (!result.Error.isEmpty())
        ShowError(result.Error);
    return result.Root != nullptr;
}

bool TStdListen::LoadUserList(bool Register) {
    const TkorSystemPar& sp = FTree.SystemPar();
    // shown stays true when the file is missing, because an empty root is created instead.
    bool shown = true;
    if (QFileInfo::exists(sp.VarPathListenUser + sp.VarFileListeUser)) {
        shown = Report(FListFile.ReadListFile(sp.VarPathListenUser, sp.VarFileListeUser, sp.VarUser, true));
    } else {
        // The file comes with the first save.
        TTreeUpdate bracket(FTree.Tree());
        TTreeNode* root = FTree.Tree().AddChild(nullptr, sp.VarUser);
        TStdEntry* e = FTree.BindEntry(root, sp.VarUser, artListe, QString(), QString(), sp.VarFileListeUser,
                                       sp.VarPathListenUser);
        // The new root is writable but unmodified, so NeedsSaving skips it until something is
        // edited.
        e->Liste()->FSchreiben = true;
        e->Liste()->FModifiziert = false;
        // Should the same user save this list elsewhere first, that is merged with nothing.
        e->Liste()->FBasis = TListSnapshot::Empty();
    }
    // The entry is checked exactly when the list is shown. An own list that is already registered
    // is returned by Add with its check mark unchanged.
    if (Register)
        Add(sp.VarFileListeUser, shown, true, true);
    return shown;
}

bool TStdListen::ShowList(const QString& Path, const QString& FileName, bool Schreiben,
                          const QString& DisplayName) {
    const QString folder = IncludeTrailingPathDelimiter(Path);
    const QString fullName = folder + FileName;
    const TNodeTree& tree = FTree.Tree();
    // Matching is by full file name, not by caption. A list that is already shown only loses its
    // removal mark and gets the new write right, and its file is not read again.
    for (int k = 0; k < tree.TopLevelCount(); ++k) {
        TStdEntry* e = tree.TopLevel(k)->Entry();
        if (!e || !e->Liste() || e->RealPathAndName() != fullName)
            continue;
        CheckForDelete(fullName);
        // A list that was not read to its end stays read-only whatever the rights say.
        e->Liste()->FSchreiben = Schreiben && !e->Liste()->FLeseFehler;
        return true;
    }
    return Report(FListFile.ReadListFile(folder, FileName, DisplayName, Schreiben));
}

// Only lists in the user's list folder or the shared list folder count. A modified list from any
// other path is never saved here.
bool TStdListen::NeedsSaving(const TTreeNode* root) const {
    const TkorSystemPar& sp = FTree.SystemPar();
    const TStdEntry* e = root->Entry();
    const TDataSpezListe* l = e ? e->Liste() : nullptr;
    // A list that was not read to its end is never written over: it counts as unchanged.
    return l && l->FSchreiben && !l->FLeseFehler && l->FModifiziert && !e->Path().isEmpty() &&
           !e->Name().isEmpty() && (e->Path() == sp.VarPathListenUser || e->Path() == sp.VarPathListen);
}

TListSync::TDecision TStdListen::SaveList(TTreeNode* root, bool attended, QString* error) {
    TStdEntry* e = root->Entry();
    TDataSpezListe* l = e->Liste();
    // Another version may have arrived since the question: it is merged or asked for again.
    for (int round = 0; FSync.DiskState(root) == TListSync::TState::Changed; ++round) {
        if (round == 3) {
            if (error)
                *error = QStringLiteral("Die Datei \"%1\" wird gerade fortwährend von anderen geändert.")
                             .arg(e->RealPathAndName());
            return TListSync::TDecision::Rescue;
        }
        if (const TListSync::TDecision d = FSync.BeforeSave(root, attended); d != TListSync::TDecision::Write)
            return d;
    }
    // Only the file that was loaded is written; a backup copy that the list folder does not
    // take goes beside the user's own list.
    SafeFile::TWriteOptions options;
    // Stamp points into the list itself, so SaveListFile works on the list's own FDatei rather
    // than a copy.
    options.Stamp = &l->FDatei;
    options.BackupFolder = FTree.SystemPar().VarPathListenUser;
    // On failure FModifiziert stays set, and the caller gets Rescue.
    if (!TListFile::SaveListFile(root, e->RealPathAndName(), error, options))
        return TListSync::TDecision::Rescue;
    // The flag is cleared only after a successful write; FSync is then told that this root was
    // saved.
    l->FModifiziert = false;
    FSync.Saved(root);
    return TListSync::TDecision::Write;
}

QList<TTreeNode*> TStdListen::SaveGroup(TTreeNode* root) const {
    QList<TTreeNode*> group{root};
    const TNodeTree& tree = FTree.Tree();
    // Lists that entries moved between, and the lists linked to those.
    for (qsizetype i = 0; i < group.size(); ++i) {
        const QStringList& with = group[i]->Entry()->Liste()->FSaveWith;
        for (int k = 0; k < tree.TopLevelCount(); ++k) {
            TTreeNode* other = tree.TopLevel(k);
            if (!group.contains(other) && NeedsSaving(other) &&
                with.contains(other->Entry()->RealPathAndName()))
                group.append(other);
        }
    }
    return group;
}

bool TStdListen::SaveModifiedLists(const QString& ListName) {
    if (OnStoreNote && FTree.Tree().Selected())
        OnStoreNote();
    const TkorSystemPar& sp = FTree.SystemPar();
    TDlgMeldungen dlg(FUi);
    dlg.SetTitle(sp.FPgmExternalName);
    // answer starts at No, so the result is true when nothing needs saving.
    int answer = DlgResult::No;
    const TNodeTree& tree = FTree.Tree();
    QList<TTreeNode*> done;
    for (int k = 0; k < tree.TopLevelCount(); ++k) {
        TTreeNode* root = tree.TopLevel(k);
        // A non-empty ListName limits the pass to roots with that caption.
        if (!ListName.isEmpty() && root->Text() != ListName)
            continue;
        // done keeps lists that were already handled in an earlier group from being asked about
        // again.
        if (done.contains(root) || !NeedsSaving(root))
            continue;
        // Lists that entries moved between are asked for and saved as one.
        const QList<TTreeNode*> group = SaveGroup(root);
        done.append(group);
        QStringList names;
        for (const TTreeNode* r : group)
            names.append(r->Text());
        // With automatic saving on, every group is treated as if the user had answered Yes.
        answer = FTree.UserPar().FAutoSaveList
                     ? int(DlgResult::Yes)
                     : dlg.JSDialogConfirm(TDlgMeldungen::SaveListQuestion(names.join(QStringLiteral(", "))));
        if (answer == DlgResult::Yes) {
            // A newer version on disk is merged or saved over, for every list of the group
            // before any is written; a cancel leaves them all modified.
            for (TTreeNode* r : group)
                if (FSync.BeforeSave(r, true) == TListSync::TDecision::Cancel)
                    return false;
            for (TTreeNode* r : group) {
                QString error;
                // Write moves on to the next list, Cancel stops with false, and Rescue falls
                // through to the error message.
                switch (SaveList(r, true, &error)) {
                case TListSync::TDecision::Write:
                    continue;
                case TListSync::TDecision::Cancel:
                    return false;
                case TListSync::TDecision::Rescue:
                    break;
                }
                // The list stays modified, and whoever asked must not close or hide over it.
                FUi.ShowMessageDialog(sp.FPgmExternalName,
                                      TDlgMeldungen::SaveListFailedText(r->Text()) + error,
                                      TMsgDlgType::Error, FUi.MainWindowLeft(), TMsgDlgBtn::Cancel);
                return false;
            }
            // FSaveWith is cleared only after every list of the group was written.
            for (TTreeNode* r : group)
                r->Entry()->Liste()->FSaveWith.clear();
        }
        // A No only skips this group; only Cancel stops the loop and makes the result false.
        if (answer == DlgResult::Cancel)
            break;
    }
    return answer != DlgResult::Cancel;
}

QStringList TStdListen::SaveModifiedListsUnattended() {
    if (OnStoreNote && FTree.Tree().Selected())
        OnStoreNote();
    QStringList rescued;
    const TNodeTree& tree = FTree.Tree();
    for (int k = 0; k < tree.TopLevelCount(); ++k) {
        TTreeNode* root = tree.TopLevel(k);
        if (!NeedsSaving(root))
            continue;
        // A newer version on disk is merged without asking; one that cannot be merged is not
        // saved over, the list goes to a rescue copy.
        if (FSync.BeforeSave(root, false) == TListSync::TDecision::Write &&
            SaveList(root, false, nullptr) == TListSync::TDecision::Write) {
            root->Entry()->Liste()->FSaveWith.clear();
            continue;
        }
        if (const QString copy = WriteRescueCopy(root); !copy.isEmpty())
            rescued.append(copy);
    }
    return rescued;
}

QStringList TStdListen::ReloadChangedLists(const QString& ListName) {
    // An edited note makes its list modified: it is then merged when saved, not read again.
    if (OnStoreNote && FTree.Tree().Selected())
        OnStoreNote();
    QStringList reloaded;
    const TNodeTree& tree = FTree.Tree();
    // Roots are gathered first, so the walk over the top level is finished before any list is read
    // again.
    std::vector<TTreeNode*> roots;
    for (int k = 0; k < tree.TopLevelCount(); ++k)
        if (ListName.isEmpty() || tree.TopLevel(k)->Text() == ListName)
            roots.push_back(tree.TopLevel(k));
    // Roots without a list entry are skipped, and only lists for which FSync.Reload returns true
    // are named.
    for (TTreeNode* root : roots)
        if (root->Entry() && root->Entry()->Liste() && FSync.Reload(root))
            reloaded.append(root->Text());
    return reloaded;
}

QString TStdListen::ReloadedText(const QString& listName) {
    return QStringLiteral("Liste %1 wurde aktualisiert").arg(listName);
}

QString TStdListen::WriteRescueCopy(const TTreeNode* root) const {
    const TkorSystemPar& sp = FTree.SystemPar();
    // The user name keeps the copy apart from the other users' lists in the shared folder.
    const QString stem = QStringLiteral("%1-Rettung-%2-%3")
                             .arg(sp.VarUser, root->Text(),
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString ext = QStringLiteral(".Liste");
    const QString text = TListFile::WriteEntryText(root);
    // A value that would break the format cannot be written anywhere.
    if (text.isEmpty())
        return {};
    // The user's list folder is tried first and the home folder second. A folder that is empty or
    // not a directory is skipped, and a failed write moves on to the next folder.
    for (const QString& folder : {sp.VarPathListenUser, QDir::homePath() + u'/'}) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        QString file = folder + stem + ext;
        // A name that is taken gets a counter, first "stem (1).Liste", then "stem (2).Liste",
        // until a free name is found.
        for (int n = 1; QFileInfo::exists(file); ++n)
            file = folder + QStringLiteral("%1 (%2)").arg(stem).arg(n) + ext;
        if (TextFile::WriteText(file, text, nullptr))
            return file;
    }
    return {};
}

void TStdListen::MenuListenWahlClick(TStdListEntry* Sender) {
    // A pointer that is not in the registry is ignored.
    if (IndexOf(Sender) < 0)
        return;
    const QString name = Sender->Caption();
    // Hiding saves this list and its group first, and stops if that is declined, cancelled or
    // fails. Only then is the root deleted and the check mark cleared.
    if (Sender->Checked()) {
        if (!SaveModifiedLists(name))
            return;
        if (TTreeNode* root = RootOf(Sender))
            FTree.Tree().Delete(root);
        SetChecked(Sender, false);
        return;
    }
    // The own list is loaded without registering it again. A shared list is read from its full
    // file name with the entry's write right, after its file is checked to exist.
    if (Sender->UserListe()) {
        if (!LoadUserList(false))
            return;
    } else {
        const QString& file = Sender->Filename();
        if (!QFileInfo::exists(file)) {
            TDlgMeldungen dlg(FUi);
            dlg.SetTitle(FTree.SystemPar().FPgmExternalName);
            dlg.StandardMeldung(4, file);
            return;
        }
        if (!Report(FListFile.ReadListFile(ExtractFilePath(file), ExtractFileName(file), name,
                                           Sender->Schreiben())))
            return;
    }
    // The tree is sorted once the new root is in, before observers hear of the check mark.
    FTree.Sort();
    SetChecked(Sender, true);
}

QString TStdListen::GibListenDateiName(const QString& Liste, int Icon) const {
    if (Icon != 3)
        return {};
    // The name is built from the shared list folder, a fixed prefix and the extension, without
    // checking that the file exists.
    return FTree.SystemPar().VarPathListen + QStringLiteral("Std-") + Liste + QStringLiteral(".Liste");
}

TTreeNode* TStdListen::RootOfFile(const QString& fileName) const {
    const TNodeTree& tree = FTree.Tree();
    const QString& own = FTree.SystemPar().VarPathListenUser;
    for (int k = 0; k < tree.TopLevelCount(); ++k) {
        const TStdEntry* e = tree.TopLevel(k)->Entry();
        // The user's own folder is left out, so the own list never matches even if its full name
        // is the same.
        if (e && e->Liste() && e->Path() != own && e->RealPathAndName() == fileName)
            return tree.TopLevel(k);
    }
    return nullptr;
}

bool TStdListen::SaveBeforeFileChange(const QString& fileName) {
    TTreeNode* root = RootOfFile(fileName);
    if (!root || !NeedsSaving(root))
        return true;
    // A No answer makes SaveModifiedLists return true but leaves the list modified. The second
    // NeedsSaving check then makes the result false, so the file is not touched.
    return SaveModifiedLists(root->Text()) && !NeedsSaving(root);
}

void TStdListen::ListFileRenamed(const QString& oldFile, const QString& newFile) {
    const QString caption = TListFile::DisplayNameOf(newFile);
    if (TTreeNode* root = RootOfFile(oldFile)) {
        TStdEntry* e = root->Entry();
        // The modified flag is read before the renaming calls and put back after them, so the
        // rename itself leaves the flag as it was.
        const bool modified = e->Liste()->FModifiziert;
        e->SetName(ExtractFileName(newFile));
        e->SetKurzInfo(caption);
        e->Liste()->FModifiziert = modified;
    }
    // Lists saved together with this one know it by its file.
    const TNodeTree& tree = FTree.Tree();
    // Every shown list's FSaveWith entry naming the old file is rewritten, so SaveGroup still
    // finds this list.
    for (int k = 0; k < tree.TopLevelCount(); ++k)
        if (TStdEntry* e = tree.TopLevel(k)->Entry(); e && e->Liste())
            for (QString& with : e->Liste()->FSaveWith)
                if (with == oldFile)
                    with = newFile;
    // The registry entry takes the new file and caption, and observers are told its index.
    if (TStdListEntry* entry = FindFile(oldFile)) {
        entry->FFilename = newFile;
        entry->FCaption = caption;
        const int index = IndexOf(entry);
        Notify([&](IStdListenObserver* o) { o->ListCaptionChanged(index); });
    }
    // The caption changed, so the tree is sorted again.
    FTree.Sort();
}
