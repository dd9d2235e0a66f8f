#pragma once

#include "merge/ListSync.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class IUiServices;
class TListFile;
class TStdTree;
class TTreeNode;
struct TListReadResult;

// One list offered to the user: a checkable item of the menu "&Anzeige".
class TStdListEntry {
public:
    // Shared lists: the full file name; the own list: only its file name.
    const QString& Filename() const { return FFilename; }
    // The menu text and the text of the list's root node.
    const QString& Caption() const { return FCaption; }
    // The list is shown in the tree.
    bool Checked() const { return FChecked; }
    bool CheckForDelete() const { return FCheckForDelete; }
    bool UserListe() const { return FUserListe; }
    // The write right the list gets when it is loaded through the menu.
    bool Schreiben() const { return FSchreiben; }

private:
    friend class TStdListen;
    QString FFilename;
    QString FCaption;
    bool FChecked = false;
    bool FCheckForDelete = false;
    bool FUserListe = false;
    bool FSchreiben = false;
};

// Receives the changes of the list registry so that a menu can mirror it. Indices are
// positions in the registry, which is the order of the menu items.
class IStdListenObserver {
public:
    virtual ~IStdListenObserver() = default;
    virtual void ListAdded(int index) {}
    // The entry still exists while this runs.
    virtual void ListAboutToBeRemoved(int index) {}
    virtual void ListCheckedChanged(int index) {}
    virtual void ListCaptionChanged(int index) {}
};

// The lists offered to the user, and loading, hiding and saving them in the tree.
class TStdListen {
public:
    TStdListen(TStdTree& tree, TListFile& listFile, IUiServices& ui);
    ~TStdListen();
    TStdListen(const TStdListen&) = delete;
    TStdListen& operator=(const TStdListen&) = delete;

    TStdTree& Tree() const { return FTree; }
    // Compares shown lists with their files; whatever changes or deletes list files (the
    // settings dialog too) asks it first.
    TListSync& Sync() { return FSync; }

    // Stores the note being edited into its entry; runs before lists are saved.
    std::function<void()> OnStoreNote;

    void AddObserver(IStdListenObserver* observer);
    void RemoveObserver(IStdListenObserver* observer);

    int Count() const { return int(FMenuItems.size()); }
    TStdListEntry* Entry(int index) const { return FMenuItems[size_t(index)].get(); }
    // Position of a registered entry, -1 for anything else.
    int IndexOf(const TStdListEntry* entry) const;
    // The entry with this menu text, or none.
    TStdListEntry* FindCaption(const QString& caption) const;
    // The entry registered under this file name, or none.
    TStdListEntry* FindFile(const QString& fileName) const;

    // Registers a list; a file name already registered is only unmarked for removal and keeps
    // its check mark and write right.
    TStdListEntry* Add(const QString& aFileName, bool AChecked, bool Schreiben, bool IsUserList);
    // Unmarks every entry of this file name for removal.
    void CheckForDelete(const QString& aFilename);
    // Marks every shared list for removal before the rights are read again.
    void StartUpdate();
    // Drops the lists still marked, with their branches in the tree, without saving them into
    // their files; unsaved changes of such a list go to a rescue copy in the user's own
    // folder, and a message names it.
    void EndUpdate();
    // The message for a withdrawn list with unsaved changes, saved to `copy` (empty: could not).
    static QString WithdrawnText(const QString& listName, const QString& copy = {});
    // Unmarks everything: the rights could not be read, so nothing is withdrawn.
    void CancelUpdate();

    // Shows the user's own list (an empty root when its file does not exist yet) and, with
    // `Register`, registers it checked. False when the file exists but could not be read.
    bool LoadUserList(bool Register);
    // Shows a shared list, or gives an already shown one the write right. False when the
    // list is not in the tree afterwards (its file could not be read).
    bool ShowList(const QString& Path, const QString& FileName, bool Schreiben, const QString& DisplayName);
    // Saves the modified writable lists (all, or the one named `ListName`), asking per list
    // unless automatic saving is on. A list whose file another user saved since it was loaded
    // is merged or saved over only as the user answers. False when the user cancelled or a
    // list could not be saved: the caller must not close or hide over it.
    bool SaveModifiedLists(const QString& ListName = {});
    // Nobody is there to answer (the session ends): every modified writable list is saved
    // without a question (merged with a newer version on disk), and a list that cannot be
    // saved or merged is written to a rescue copy in the user's own list folder (else the home
    // folder). Returns the rescue copies written.
    QStringList SaveModifiedListsUnattended();
    // Reads again the shown lists (all, or the one named `ListName`) whose files changed and
    // that were not modified here; the note being edited is taken over first, so a list with
    // an edited note counts as modified. Returns the names of the lists read again.
    QStringList ReloadChangedLists(const QString& ListName = {});
    // The status text after a list was read again.
    static QString ReloadedText(const QString& listName);
    // The click on a list's menu item: hides a shown list (saving it first), shows a hidden one.
    void MenuListenWahlClick(TStdListEntry* Sender);

    // Before the file of a shared list is renamed or deleted: the shown list is saved first when
    // it has unsaved changes, asking unless saving is automatic. False when it keeps unsaved
    // changes (declined, cancelled or failed): the file must stay as it is.
    bool SaveBeforeFileChange(const QString& fileName);
    // The file of a shared list was renamed on disk: its menu item, its root node and the file
    // the list is saved to follow, nothing is marked modified.
    void ListFileRenamed(const QString& oldFile, const QString& newFile);

    // The file of the shared list `Liste` when `Icon` marks a list (3), else empty.
    QString GibListenDateiName(const QString& Liste, int Icon) const;

    // The top-level node that shows this entry's list, or none.
    TTreeNode* RootOf(const TStdListEntry* entry) const;

private:
    // The shown root of the shared list in this file, or none.
    TTreeNode* RootOfFile(const QString& fileName) const;
    // The root of a modified list this user may save to its own place.
    bool NeedsSaving(const TTreeNode* root) const;
    // The list with the modified lists it must be saved together with.
    QList<TTreeNode*> SaveGroup(TTreeNode* root) const;
    // Writes the list below `root` into the file it was loaded from, after a last look that
    // no other version arrived meanwhile.
    TListSync::TDecision SaveList(TTreeNode* root, bool attended, QString* error);
    QString WriteRescueCopy(const TTreeNode* root) const;
    void SetChecked(TStdListEntry* entry, bool checked);
    // Shows the read error, if any; true when a root was added.
    bool Report(const TListReadResult& result);
    void ShowError(const QString& text);
    template <typename F> void Notify(F f) {
        for (IStdListenObserver* o : FObservers)
            f(o);
    }

    TStdTree& FTree;
    TListFile& FListFile;
    IUiServices& FUi;
    TListSync FSync;
    std::vector<std::unique_ptr<TStdListEntry>> FMenuItems;
    std::vector<IStdListenObserver*> FObservers;
};
