#pragma once

#include <QString>

#include <memory>

class IAssociationLookup;
class IUiServices;
class TStdTree;
class TTreeNode;

// Keeps a shown list true to its file when others write it too: tells whether the file
// changed since the list was loaded or saved, asks before a save over another's version (or
// merges without asking when nobody can answer), and reloads a list that was not modified
// here.
class TListSync {
public:
    TListSync(TStdTree& tree, const IAssociationLookup& associations, IUiServices& ui);
    ~TListSync();
    TListSync(const TListSync&) = delete;
    TListSync& operator=(const TListSync&) = delete;

    enum class TState {
        Unchanged, // as loaded or last saved (also: written again with the same content)
        Changed,   // another version was saved since
        Gone,      // the file was deleted since; a save writes it anew
        Foreign,   // the name leads to another file (a planted link): a save is refused
    };
    // Looks at the file of the list below `root`. Only when its size or times differ is it
    // read, and a file written again with the same content is remembered as it is now.
    TState DiskState(TTreeNode* root);

    enum class TDecision {
        Write,  // go on and write: unchanged on disk, merged, or to be saved over
        Cancel, // the user cancelled: nothing is written, the list stays modified
        Rescue, // nobody can answer and the other version cannot be merged
    };
    // Runs right before the list below `root` is written. When its file changed since, the
    // user is asked, naming the list, whether to merge, to save over the other version or to
    // cancel; without `attended` it is merged without asking. After a merge the list holds
    // both sides' changes and a message says what was merged.
    TDecision BeforeSave(TTreeNode* root, bool attended);
    // The list was written: what was written is the version to compare with from now on.
    void Saved(TTreeNode* root);
    // Reads the file of an unmodified list again when it changed, into the nodes that are
    // there (selection, expanded rows and the note shown stay where the entries stay).
    // True when the list was reloaded.
    bool Reload(TTreeNode* root);

    // The answers of the question before a save over another's version.
    enum : int { AnswerMerge = 20, AnswerOverwrite = 21 };

private:
    struct TOther;
    TState Check(TTreeNode* root, std::unique_ptr<TOther>* other);
    std::unique_ptr<TOther> ReadOther(const TTreeNode* root) const;
    int Ask(const QString& listName, const TOther& other) const;

    TStdTree& FTree;
    const IAssociationLookup& FAssociations;
    IUiServices& FUi;
};
