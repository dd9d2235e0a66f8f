#pragma once

#include "merge/ListSnapshot.h"

#include <QList>
#include <QString>

#include <vector>

class TStdTree;
class TTreeNode;

// One conflict a merge resolved; nothing of either version is lost by it.
struct TMergeConflict {
    enum class TKind {
        BothChanged,             // changed here and there differently: the other version is a copy
        ChangedHereRemovedThere, // removed there, changed here (or given a child): kept
        ChangedThereRemovedHere, // removed here, changed there (or given a child): kept
        RootNote,                // the list's own note or icon changed on both sides
    };
    TKind Kind = TKind::BothChanged;
    QString KorPath;   // of the entry, from the list's name down
    QString CopyLabel; // the copy that holds the other version (BothChanged, RootNote)

    // One line in German.
    QString Text() const;
};

// What a merge took over from the other version, and the conflicts it resolved.
struct TMergeResult {
    int Added = 0;   // entries the other version added (or kept that this one removed)
    int Changed = 0; // entries whose values or note were taken from the other version
    int Removed = 0; // entries the other version removed
    QList<TMergeConflict> Conflicts;

    bool TookAnything() const { return Added || Changed || Removed || !Conflicts.isEmpty(); }
    // The German message that says what was merged, one line per conflict at its end.
    QString Summary(const QString& listName) const;
};

// Three-way merge of list versions: BASE is the version both started from, MINE the list
// in the tree, THEIRS another's newer version. Entries are matched by their place below the
// list root. A change made on one side only is taken; the same change on both sides is no
// conflict; where both changed an entry differently, mine stays and theirs is kept beside it
// as a copy labelled " (1)" (" (2)", …); an entry removed on one side and changed, or given a
// child, on the other is kept. Values and note of an entry merge apart.
class TListMerge {
public:
    explicit TListMerge(TStdTree& tree) : FTree(tree) {}

    // Brings the changes of `theirs` since `base` into the list below `mine`, a root of the
    // tree, and sorts that list; `theirs` (of any tree) stays as it is. `theirsIndex`, when
    // not empty, holds its keyed nodes as its reading collected them.
    TMergeResult Merge(TTreeNode* mine, const TListSnapshot& base, const TTreeNode& theirs,
                       const std::vector<ListKeys::TKeyed>* theirsIndex = nullptr);

private:
    TStdTree& FTree;
};
