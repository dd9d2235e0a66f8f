/*
 * Builds compact snapshots of a list so a later version can be compared with it: a depth-first
 * walk gives every stored node below a root a 64-bit key, derived from its parent's key, its label
 * and its kind class, and hashes its values and note into two numbers. Siblings that share a label
 * and kind class are separated by their order through Ordinal. TListSnapshot keeps the key/hash
 * pairs sorted by key, which is what lets Find use a binary search. Empty reproduces by hand what
 * HashRecord yields for a bare root.
 */
#include "merge/ListSnapshot.h"

#include "entries/ListRecord.h"
#include "entries/StdEntry.h"
#include "tree/NodeTree.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace {

constexpr quint64 Mix = 0x9E3779B97F4A7C15ULL;

// Order matters: (a, b) and (b, a) combine differently.
quint64 Combine(quint64 h, quint64 x) {
    // Each step shifts and multiplies the running value, so the same inputs fed in another order
    // end in another result.
    h ^= x + Mix + (h << 12) + (h >> 4);
    return h * 0xFF51AFD7ED558CCDULL;
}

// Nodes without an entry, or with a temporary one, are skipped by the walk. They get no key and do
// not count when ordinals among equal labels are assigned.
bool Stored(const TTreeNode& node) {
    return node.Entry() && !node.Entry()->IsTemp();
}

// Containers and leaves of the same label are different places: the order of siblings puts
// them apart, so their counting among equal labels must too.
bool IsContainer(int art) {
    return art == artGruppe || art == artVerzeichnis || art == artOrdnerImVerzeichnis || art == artListe;
}

// The n-th of several siblings with the same label and kind class; the first keeps the plain
// key, so a twin added later does not move it.
quint64 Ordinal(quint64 key, int n) {
    // Example: three siblings with the same label and kind class all hash to K. The first keeps K,
    // the second gets the hash of 1 seeded with K^Mix, and the third the hash of 2. A result of 0
    // becomes 1, because 0 is reserved for the root.
    if (n == 0)
        return key;
    const quint64 k = quint64(qHash(quint64(n), size_t(key ^ Mix)));
    return k ? k : 1;
}

} // namespace

namespace ListKeys {

quint64 ChildKey(quint64 parentKey, const TTreeNode& child) {
    // The seed is 1 for containers and 2 for leaves, so a group and a leaf with the same label
    // start from different seeds.
    const quint64 seed = parentKey * Mix + (IsContainer(child.Entry()->Art()) ? 1 : 2);
    quint64 key = quint64(qHash(QStringView(child.Text()), size_t(seed)));
    // 0 is the root's.
    return key ? key : 1;
}

// Uses an explicit stack instead of recursion. Children are pushed in reverse, so they are popped,
// and visited, in sibling order after their parent.
void ForEachKeyed(const TTreeNode& root,
                  const std::function<void(const TTreeNode&, quint64, qsizetype)>& visit) {
    struct TFrame {
        const TTreeNode* Node;
        quint64 Key;
        qsizetype Parent;
    };
    std::vector<TFrame> pending{{&root, 0, -1}};
    qsizetype visits = 0;
    std::vector<quint64> keys, sorted;
    std::vector<const TTreeNode*> children;
    while (!pending.empty()) {
        const TFrame f = pending.back();
        pending.pop_back();
        // This visit's index is handed to each child as its Parent, which matches the visit count
        // the header promises.
        const qsizetype self = visits++;
        visit(*f.Node, f.Key, f.Parent);
        keys.clear();
        children.clear();
        for (int i = 0; i < f.Node->ChildCount(); ++i) {
            const TTreeNode* c = f.Node->Child(i);
            if (!Stored(*c))
                continue;
            children.push_back(c);
            keys.push_back(ChildKey(f.Key, *c));
        }
        // Ordinals are assigned only when the sorted copy shows an actual duplicate. `seen` counts
        // in sibling order, so the first of each duplicated key keeps its plain value.
        if (keys.size() > 1) {
            sorted = keys;
            std::sort(sorted.begin(), sorted.end());
            if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
                std::unordered_map<quint64, int> seen;
                for (quint64& k : keys)
                    k = Ordinal(k, seen[k]++);
            }
        }
        // Reverse order on the stack makes child 0 the next one popped.
        for (size_t i = children.size(); i-- > 0;)
            pending.push_back({children[i], keys[i], self});
    }
}

// The values hash starts at 1 for a root and otherwise from the node's kind; each key/value pair
// mixes in two characters of the key and then the hash of the value. The note hash starts at 7 and
// chains one hash per line, so a record with no values and no lines gives 1 and 7.
TRecordHash HashRecord(const TTreeNode& node, bool rootMode, bool noteLinesPlain) {
    const TStdEntry& e = *node.Entry();
    TRecordHash h;
    quint64 v = rootMode ? 1 : Combine(Mix, quint64(e.Art()));
    ListRecord::ForEachValue(e, rootMode, [&](QLatin1StringView key, QStringView value) {
        // The keys differ in their first and sixth characters.
        v = Combine(v, quint64(uchar(key.at(0).toLatin1())) << 8 | uchar(key.at(5).toLatin1()));
        v = Combine(v, quint64(qHash(value, size_t(Mix))));
    });
    h.Values = v;
    quint64 n = 7;
    const auto note = [&](QStringView line) { n = Combine(n, quint64(qHash(line, size_t(Mix)))); };
    if (noteLinesPlain)
        for (const QString& line : e.Lines())
            note(line);
    else
        ListRecord::ForEachNoteLine(e, note);
    h.Note = n;
    return h;
}

} // namespace ListKeys

// Counts every node ForEachIn visits only to reserve space once. The root is recognised by its
// address so that it is hashed in root mode. Items are sorted afterwards for Find.
std::shared_ptr<const TListSnapshot> TListSnapshot::Of(const TTreeNode& root) {
    auto snapshot = std::make_shared<TListSnapshot>();
    qsizetype count = 0;
    TNodeTree::ForEachIn(const_cast<TTreeNode&>(root), [&](TTreeNode&) { ++count; });
    snapshot->FItems.reserve(size_t(count));
    ListKeys::ForEachKeyed(root, [&](const TTreeNode& node, quint64 key, qsizetype) {
        snapshot->FItems.push_back({key, ListKeys::HashRecord(node, &node == &root)});
    });
    std::sort(snapshot->FItems.begin(), snapshot->FItems.end(),
              [](const TItem& a, const TItem& b) { return a.Key < b.Key; });
    return snapshot;
}

std::shared_ptr<const TListSnapshot> TListSnapshot::Empty() {
    auto snapshot = std::make_shared<TListSnapshot>();
    // A root without icon and note: what HashRecord gives for it.
    TRecordHash root;
    root.Values = 1;
    root.Note = 7;
    snapshot->FItems.push_back({0, root});
    return snapshot;
}

// Returns null when two items share a key, since only the tree walk of Of(root) can tell such
// siblings apart.
std::shared_ptr<const TListSnapshot> TListSnapshot::Of(std::vector<TItem> items) {
    auto snapshot = std::make_shared<TListSnapshot>();
    snapshot->FItems = std::move(items);
    std::sort(snapshot->FItems.begin(), snapshot->FItems.end(),
              [](const TItem& a, const TItem& b) { return a.Key < b.Key; });
    const auto twin = std::adjacent_find(snapshot->FItems.begin(), snapshot->FItems.end(),
                                         [](const TItem& a, const TItem& b) { return a.Key == b.Key; });
    if (twin != snapshot->FItems.end())
        return nullptr;
    return snapshot;
}

// Binary search, which relies on FItems being sorted by key. Every factory sorts them; Empty holds
// a single item.
const TRecordHash* TListSnapshot::Find(quint64 key) const {
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), key,
                                     [](const TItem& item, quint64 k) { return item.Key < k; });
    return it != FItems.end() && it->Key == key ? &it->Hash : nullptr;
}
