#pragma once

#include "dialogs/DlgMeldungen.h"
#include "settings/RechteDaten.h"
#include "settings/UserDirectoryChoice.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class IUiServices;
class TkorSystemPar;

// The three trees of the settings dialog.
enum class TRechteBaum { Liste, Gruppe, Anwender };

// The images of the trees' nodes.
namespace RechteImage {
inline constexpr int Gruppe = 1;
inline constexpr int Anwender = 2;
inline constexpr int Liste = 3;
inline constexpr int Admin = 5;
} // namespace RechteImage

// A node of one of the trees: a root, or a child of a root (a group membership or a list right).
struct TRechteKnoten {
    TRechteBaum Baum = TRechteBaum::Liste;
    QString Root;  // the list, group or user name (a user without his alias)
    int Image = 0; // a child's image (RechteImage::Gruppe or ::Liste); 0 for the root
    QString Child; // a child's group or list name
    bool IsRoot() const { return Image == 0; }
    friend bool operator==(const TRechteKnoten&, const TRechteKnoten&) = default;
};

// The items of the trees' popup menu for a node.
struct TRechtePopup {
    bool WriteVisible = false;
    bool WriteChecked = false;
    bool AdminVisible = false;
    bool AdminChecked = false;
    bool RenameVisible = false;
    bool DeleteEnabled = false;
};

// What happens to the files of lists the program may have loaded.
struct TListFileHooks {
    // A list file is about to be renamed or deleted: a shown list with unsaved changes is saved
    // first. False: the file stays as it is.
    std::function<bool(const QString& fileName)> BeforeChange;
    std::function<void(const QString& oldFile, const QString& newFile)> Renamed;
    std::function<void(const QString& fileName)> Deleted;
};

// The administrators' part of the settings dialog without its widgets: the lists on disk, the
// groups and users with their rights, and where the user directory is. Lists are created,
// renamed and deleted on disk at once; rights and the user directory are written when applied.
class TRechteEditor {
public:
    TRechteEditor(const TkorSystemPar& systemPar, IUiServices& ui);

    TListFileHooks Hooks;
    bool FRechteMod = false;    // rights or the user directory changed, not yet applied
    bool FReloadRechte = false; // the program must read the rights again

    // Reads the list names, Rechte.INI and the user-directory choice (message 4 for a missing
    // Rechte.INI, 51 for an unreadable one).
    void LoadRightsTrees();
    // Rechte.INI could be read (or is missing): edits may be written over it.
    bool Readable() const { return FReadable; }

    // The list names, sorted.
    const QStringList& Listen() const { return FListen; }
    const TRechteDaten& Daten() const { return FDaten; }
    // The node text of a user: the name, or name + "=" + alias.
    static QString UserText(const TRechteAnwender& user);
    // The current user's name in the user tree; empty when he has no node.
    QString UserNode() const;
    // "Gleiche Rechte wie Anwender": an empty entry and every user name, sorted.
    QStringList UserWie() const;

    // Leading blanks removed, double blanks reduced, one trailing blank removed.
    static QString NormalizeBlanks(const QString& text);
    // The `index`-th field of a text separated by "=".
    static QString SplitField(const QString& text, int index);

    // New entries from the entry fields; an empty name does nothing.
    bool AddGruppe(const QString& text);
    // A new user gets the groups and rights of `wie` when that names a user.
    bool AddAnwender(const QString& text, const QString& wie);
    // Creates the empty list file; with `direct` the current user gets the write right on it.
    bool AddListe(const QString& text, bool direct);

    // Whether the node may be renamed in place.
    bool CanRename(const TRechteKnoten& node) const;
    // Renames a root (a user to "<name>=<alias>" gets the alias); a list's file is renamed at
    // once and its rights follow.
    bool Rename(const TRechteKnoten& node, const QString& text);
    // After the confirmation: removes the node with everything that refers to it; a list's file
    // goes to the trash at once.
    bool Delete(const TRechteKnoten& node);
    TRechtePopup Popup(const TRechteKnoten& node) const;
    // "Schreibrechte" on a list right; "Administrative Rechte" on a user.
    void ToggleSchreiben(const TRechteKnoten& node);
    void ToggleAdmin(const TRechteKnoten& node);

    // Whether `source` may be dropped onto the root of `target` (a child counts as its root).
    bool ZielNodeOK(const TRechteKnoten& source, const TRechteKnoten& target) const;
    // Adds the dragged list or group below the target's root; false when it is refused.
    bool Drop(const TRechteKnoten& source, const TRechteKnoten& target);

    // The user-directory choice: the standard folder, or `Suchpfad`.
    bool SuchCheck() const { return FUserDirectory.SuchCheck(); }
    const QString& Suchpfad() const { return FUserDirectory.Suchpfad(); }
    void SetSuchCheck(bool value);
    void SetSuchpfad(const QString& path);

    // Writes Rechte.INI as a whole when the rights changed (asking first when someone else
    // changed the file since it was read), then the user-directory choice, which the next start
    // uses. False with the failure shown; nothing is marked applied then.
    bool ApplyRights();

private:
    // The list file of a list name, as it is on disk.
    QString ListFile(const QString& name) const;
    bool ListExists(const QString& name) const;
    void ReadListen();
    bool CheckNewName(const QString& name, TRechteBaum baum);
    bool RenameList(const QString& oldName, const QString& newName);
    bool DeleteList(const QString& name);
    void RemoveListRights(const QString& name);
    bool WriteRechte();
    QByteArray FileHash() const;
    void Modified();

    const TkorSystemPar& FSystemPar;
    IUiServices& FUi;
    TDlgMeldungen FDlg;
    QStringList FListen;
    QHash<QString, QString> FListFiles; // folded name -> file name
    TRechteDaten FDaten;
    TRechteDaten FGelesen; // as read or last written
    QByteArray FHash;      // of the file as read or last written; empty when missing
    bool FReadable = true;
    QString FUserNode;
    TUserDirectoryChoice FUserDirectory;
};
