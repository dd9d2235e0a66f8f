#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class TTreeNode;

// What one stored record holds, as two hashes: its values (kind, names, paths, parameters,
// switches, icon) and its note. Two records are the same when both hashes are.
struct TRecordHash {
    quint64 Values = 0;
    quint64 Note = 0;
    friend bool operator==(const TRecordHash&, const TRecordHash&) = default;
};

// Entries are matched between versions of a list by their place: the labels from the list
// root down (the root's own label plays no part). Siblings with the same label count in
// their order. A key is that place as a hash; the root's key is 0.
namespace ListKeys {

// Calls `visit(node, key, parent)` for `root` and every stored node below it (the content
// of directory entries is not stored), parents before their children; `parent` counts the
// visits before the parent's (-1 for the root).
void ForEachKeyed(const TTreeNode& root,
                  const std::function<void(const TTreeNode& node, quint64 key, qsizetype parent)>& visit);

// The key of a child from its parent's, as long as no sibling has its label and kind class.
quint64 ChildKey(quint64 parentKey, const TTreeNode& child);

// The record of a stored node as the list file holds it; `rootMode` for a list root.
// `noteLinesPlain`: the note lines are known to hold no line ends (just read from a file).
TRecordHash HashRecord(const TTreeNode& node, bool rootMode, bool noteLinesPlain = false);

// A stored node with its key and record, as a list's reading collects them.
struct TKeyed {
    const TTreeNode* Node;
    quint64 Key;
    TRecordHash Hash;
};

} // namespace ListKeys

// A list as it was loaded or last saved, kept compactly to tell later what changed since: the
// key and the record hashes of every stored entry (24 bytes each), not the entries
// themselves.
class TListSnapshot {
public:
    static std::shared_ptr<const TListSnapshot> Of(const TTreeNode& root);
    struct TItem {
        quint64 Key;
        TRecordHash Hash;
    };
    // From the places and records of a list, as its reading collected them; none when two of
    // them share a key (siblings of one label in one file), which only the walk of Of tells
    // apart.
    static std::shared_ptr<const TListSnapshot> Of(std::vector<TItem> items);
    // A list root without entries and without note, as a list not yet saved starts.
    static std::shared_ptr<const TListSnapshot> Empty();

    // The record at this place; none when the list had no entry there.
    const TRecordHash* Find(quint64 key) const;
    qsizetype Count() const { return qsizetype(FItems.size()); }

    // Every place with its record, sorted by key.
    const std::vector<TItem>& Items() const { return FItems; }

private:
    std::vector<TItem> FItems;
};
