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

// Calls `visit(node, key, parentKey)` for `root` and every stored node below it (the content
// of directory entries is not stored), parents before their children.
void ForEachKeyed(const TTreeNode& root,
                  const std::function<void(const TTreeNode& node, quint64 key, quint64 parentKey)>& visit);

// The record of a stored node as the list file holds it; `rootMode` for a list root.
TRecordHash HashRecord(const TTreeNode& node, bool rootMode);

} // namespace ListKeys

// A list as it was loaded or last saved, kept compactly to tell later what changed since: the
// key and the record hashes of every stored entry (24 bytes each), not the entries
// themselves.
class TListSnapshot {
public:
    static std::shared_ptr<const TListSnapshot> Of(const TTreeNode& root);
    // A list root without entries and without note, as a list not yet saved starts.
    static std::shared_ptr<const TListSnapshot> Empty();

    // The record at this place; none when the list had no entry there.
    const TRecordHash* Find(quint64 key) const;
    qsizetype Count() const { return qsizetype(FItems.size()); }

private:
    struct TItem {
        quint64 Key;
        TRecordHash Hash;
    };
    std::vector<TItem> FItems; // sorted by key
};
