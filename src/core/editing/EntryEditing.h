#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class IAssociationLookup;
class IUiServices;
class TDirectoryFill;
class TStdEntry;
class TStdTree;
class TTreeNode;

// What the dialog of a new-entry command answered, or what a caller gives in its place.
struct TNewEntrySource {
    // Files (1005, 1009), the folder (100, 101, 201) or the address (1006).
    QStringList Paths;
    // 1005 and 1009: a shortcut file becomes an entry for itself, not for its target.
    bool Alt = false;
    // 1008: the extension, its program and the program's start parameters.
    QString Ext, Program, Params;
};

// Every change of the lists' content: new entries, renaming, deleting, moving and copying
// nodes. Each operation checks the write right, keeps labels unique among their siblings,
// marks exactly the lists it changes and leaves the tree sorted.
class TEntryEditing {
public:
    // What the window adds to editing; without one (headless) nothing more happens.
    class IView {
    public:
        virtual ~IView() = default;
        // The note being edited goes into its entry before a label changes.
        virtual void StoreNote() = 0;
        // After a label changed: the note pane shows the node again, a favourite follows it.
        virtual void EntryRenamed(TTreeNode* node) = 0;
        // The properties dialog on the node, modal; false where the view has none.
        virtual bool HasProperties() const { return false; }
        virtual void ShowProperties(TTreeNode* node) {}
    };

    struct TServices {
        TStdTree& Tree;
        IUiServices& Ui;
        const IAssociationLookup& Associations;
        // Shows folder contents; none where no content is shown.
        TDirectoryFill* DirectoryFill = nullptr;
        // The label of a new control-panel entry: the desktop's settings program.
        QString ControlPanelName;
    };

    explicit TEntryEditing(const TServices& services, IView* view = nullptr);
    ~TEntryEditing();
    TEntryEditing(const TEntryEditing&) = delete;
    TEntryEditing& operator=(const TEntryEditing&) = delete;

    // The address a new internet link starts with.
    static QString DefaultAddress();
    // The commands that add an entry below or next to a node.
    static bool IsNewEntryTag(int tag);

    bool GibSchreibRecht(TTreeNode* node, bool AMeldung, bool Add) const;

    // The whole new-entry command `tag` on `node`: write right, container, the dialog, the
    // entries, then the in-place editor on the new one. Returns the last node added.
    TTreeNode* NewEntry(int tag, TTreeNode* node);
    // Where a new entry for `node` goes after the write-right check (shown when refused):
    // the node when it holds entries, else its parent. Null when refused or there is none.
    TTreeNode* NewEntryContainer(TTreeNode* node);
    // The command's dialog; true at once for commands without one, false when cancelled.
    bool AskNewEntrySource(int tag, TNewEntrySource& source);
    // Adds the entries `source` names into the container of `node`, sorts, selects the last
    // one added and gives it its icon; no in-place editor. Null when nothing was added.
    TTreeNode* AddNewEntry(int tag, TTreeNode* node, const TNewEntrySource& source);

    // 1081: the note is stored, then the in-place editor opens, when the node may be renamed.
    void StartRename(TTreeNode* node);
    // F9: the note being edited is stored, then the properties dialog opens on the node.
    bool CanShowProperties() const { return FView && FView->HasProperties(); }
    void ShowProperties(TTreeNode* node);

    // Whether the in-place editor may open on the node: never on a list root or during a drag.
    bool CanEditInPlace(TTreeNode* node) const;
    void SetDragging(bool value) { FDragging = value; }
    // The in-place editor was confirmed with `text`: the new label is checked and applied,
    // or refused with the reason.
    void EndEditItem(TTreeNode* node, const QString& text);
    // Applies a new label; false when it was refused (no right, taken, empty).
    bool ListeEdited(TTreeNode* node, const QString& eintrag);

    // 1080 on the nodes, after the user confirmed: list roots stay, and nodes of lists
    // without write right stay (said once). Only entries go; no file is touched. Returns the
    // number of nodes removed.
    int DeleteEntries(const QList<TTreeNode*>& nodes);

    // Whether `source` may be moved (`moving`) or copied onto `target`: not onto itself, into
    // its own subtree or onto its current parent, no list root or folder content as source,
    // no folder content as target, and the lists' write rights.
    bool CanDropNode(TTreeNode* source, TTreeNode* target, bool moving) const;
    bool CanDropSelection(const QList<TTreeNode*>& selection, TTreeNode* target, bool moving) const;
    // Moves the node with its subtree to the end of `newParent`'s children, under a label
    // unique there; both lists are marked, the tree is not sorted. False when the move would
    // put it into its own subtree.
    bool MoveNode(TTreeNode* node, TTreeNode* newParent);
    // Copies the node with its subtree (a directory entry without its shown content) as first
    // child of `newParent`, under a label unique there; only the target's list is marked, the
    // tree is not sorted. Returns the copy.
    TTreeNode* CopyNode(TTreeNode* node, TTreeNode* newParent);

    // The entry buffer: cut (1082) or copy (1084) the selection, paste (1083) onto a node.
    // Any node deletion empties it.
    void CutOrCopy(const QList<TTreeNode*>& selection, bool cut);
    bool CanPasteBuffer(TTreeNode* target) const;
    // Moves or copies the buffered nodes below the target's container, sorts, selects the
    // first one and empties the buffer. Returns the first pasted node.
    TTreeNode* PasteBuffer(TTreeNode* target);
    const QList<TTreeNode*>& BufferedNodes() const;
    bool BufferIsCut() const;

    // Where entries dropped on `nodeAt` go: a node that holds entries, else (unless `exact`)
    // its parent, when the list may take entries there. None for folder contents.
    TTreeNode* DropNodeAt(TTreeNode* nodeAt, bool exact) const;
    // Entries of the tree dropped on `target`: after the question (when the user wants it
    // asked) they are copied or moved below it, the target opens and the tree is sorted.
    // False when nothing was done.
    bool DropSelection(const QList<TTreeNode*>& selection, TTreeNode* target, bool copy);
    // Files and folders dropped from outside on `nodeAt`: each existing one becomes an entry
    // as the new-entry command 1009 adds it (`alt`: a shortcut itself, not its target).
    // Returns the last node added.
    TTreeNode* DropFiles(const QStringList& names, TTreeNode* nodeAt, bool alt);

    // 1400 (the path and file name) and 1403 (the file name) as text on the clipboard; an
    // entry without a path leaves the clipboard as it was.
    void CopyPathToClipboard(TTreeNode* node, bool nameOnly);
    // The clipboard holds the path of an existing file or folder (1401 may add it).
    bool ClipboardHoldsPath() const;

private:
    struct TBuffer {
        QList<TTreeNode*> Nodes;
        bool Cut = false;
    };
    // The label rules of a typed label: one line, "|" as blank, trimmed.
    static QString CleanLabel(const QString& text);
    // `label`, or with " (1)", " (2)", ... the first that no child of `parent` but `except` has.
    QString UniqueLabel(const QString& label, TTreeNode* parent, TTreeNode* except) const;
    // Two lists an entry moved between are saved together from now on.
    static void LinkLists(TStdEntry& a, TStdEntry& b);
    // The existing file or folder a clipboard text names, expanded; empty when it names none.
    QString ExpandedClipboardPath(const QString& text) const;
    TTreeNode* AddOne(int tag, TTreeNode* container, const QString& path, bool alt);
    QString Title() const;

    TServices FServices;
    IView* FView;
    std::shared_ptr<TBuffer> FBuffer;
    bool FDragging = false;
};
