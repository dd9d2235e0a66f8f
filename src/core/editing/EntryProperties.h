#pragma once

#include "entries/EntrySpez.h"

#include <QString>
#include <QStringList>

class INoteEditor;
class IUiServices;
class TDirectoryFill;
class TEntryEditing;
class TStdEntry;
class TStdTree;
class TTreeNode;

// The values the properties dialog edits, one per field.
struct TPropertyFields {
    QString Bez;      // label
    QString Art;      // the kind's description; kind 2 with " mit *." and the extension
    QString Icon;     // "file,index", a file or a theme icon name
    QString Name;     // file name, address, ...
    QString Spez;     // folder, or the prompt text of an internet link
    QString StartPar; // programs
    QString StartDir; // programs, only while StartDirSet
    bool StartDirSet = false;
    QString Ext;       // kind 2: the extension its program opens
    QStringList Masks; // directory entries: one mask per line
    TDataSpezDir Options;
};

// What the dialog shows for the entry and what may be changed, decided when it opens.
struct TPropertyLayout {
    QString NameCaption = QStringLiteral("Dateiname");
    QString SpezCaption = QStringLiteral("Dateipfad");
    bool FileGroup = false;   // "Dateizugriff"
    bool SelectGroup = false; // "Dateiauswahl"
    bool IconRow = false;
    bool IconBrowse = false;
    bool SpezBrowseVisible = false;
    bool SpezBrowse = false;
    bool StartBox = false; // the working-folder check box and its folder
    bool BezReadOnly = true;
    bool NameReadOnly = true;
    bool SpezReadOnly = true;
    bool StartParReadOnly = true;
    bool MasksReadOnly = true;
    bool NoteReadOnly = true;
    bool OkVisible = false;
    // Why the note is only shown; empty when nothing is to be said.
    QString NoteNotice;
};

// The entry properties dialog without its widgets: which groups, captions and rights the
// opened entry gets, the rules of its buttons, and storing the edits into the entry.
class TEntryProperties {
public:
    struct TServices {
        TStdTree& Tree;
        TEntryEditing& Editing;
        IUiServices& Ui;
        // Refreshes a directory entry whose masks or options changed; none where no content is shown.
        TDirectoryFill* DirectoryFill = nullptr;
    };
    enum class TStoreResult {
        Nothing,    // nothing was modified (or may be)
        Stored,     // the entry took the edits
        LabelTaken, // refused: a sibling has the label; nothing stored, the field shows the old one
    };

    explicit TEntryProperties(const TServices& services);

    // Reads the node into the fields and decides the layout; the note goes into `note`. No
    // node leaves the dialog empty.
    void Open(TTreeNode* node, INoteEditor& note, bool darkMode);
    TTreeNode* Node() const { return FNode; }
    bool Schreibrecht() const { return FSchreibrecht; }
    const TPropertyLayout& Layout() const { return FLayout; }

    // The dialog's edits go here; each change also sets Modified.
    TPropertyFields Fields;
    bool Modified = false;

    // "OK" is enabled when the fields the kind needs are filled.
    bool OkEnabled() const;
    // "Startpfad- und Parameter" shows for programs with their own file.
    bool StartGroupVisible() const;
    bool IconDeleteEnabled() const;

    // The working-folder box: checking it with no folder takes the entry's folder, unchecking
    // clears the folder.
    void SetStartDirChecked(bool checked);
    // The working folder's own dialog; false when cancelled.
    bool ChooseStartDir();
    QString StartDirTitle() const;
    // The button next to the path: the program of the extension (kind 2), a folder (100, 101,
    // 201) or a file. False when cancelled.
    bool BrowseSpez();
    // The icon chooser, starting on the current icon; false when cancelled.
    bool BrowseIcon();
    void ClearIcon();

    // Stores the edits ("OK"): the label first, then, when anything was modified, every field,
    // the note (unless `note` only shows it) and the icon. Sorts the tree.
    TStoreResult Store(INoteEditor& note, bool darkMode);

    // The mask lines as stored: upper-cased, sorted, without duplicates or empty lines.
    static QStringList NormalizedMasks(const QStringList& lines);

private:
    QString ArtText(int art, const QString& ext) const;
    // The kind the entry gets for `name` in `path`: only a changed name of a file entry that
    // names an existing file of the other kind changes it.
    int KindForName(const TStdEntry& e, const QString& path, const QString& name) const;
    QString NewPath(const TStdEntry& e) const;
    void StoreDirectory(TStdEntry& e);

    TServices FServices;
    TTreeNode* FNode = nullptr;
    TStdEntry* FEntry = nullptr;
    bool FSchreibrecht = false;
    TPropertyLayout FLayout;
};
