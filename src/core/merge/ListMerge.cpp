#include "merge/ListMerge.h"

#include "entries/StdEntry.h"
#include "merge/ListSnapshot.h"
#include "services/IconService.h"
#include "tree/StdTree.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// One stored node of a version, in the order parents before children.
template <typename Node> struct TVersionNode {
    Node* Node_ = nullptr;
    quint64 Key = 0;
    qsizetype Parent = -1;             // index; -1 for the root
    qsizetype End = 0;                 // the index after its subtree
    qsizetype Other = -1;              // the same place in the other version
    const TRecordHash* Base = nullptr; // the record in the base version; none: added
    TRecordHash Hash;
    bool Hashed = false;
    bool Done = false; // theirs: matched in mine; mine: removed
    bool Kept = false; // removed on the other side, kept with all below it
};

// A version of the list: its stored nodes with their keys, matched with the base by key.
template <typename Node> struct TVersion {
    std::vector<TVersionNode<Node>> Nodes;

    // Keys taken now, by a walk over the nodes; records hashed when asked for.
    explicit TVersion(Node& root) {
        ListKeys::ForEachKeyed(root, [&](const TTreeNode& n, quint64 key, qsizetype parent) {
            TVersionNode<Node> v;
            v.Node_ = const_cast<Node*>(&n);
            v.Key = key;
            v.Parent = parent;
            Nodes.push_back(v);
        });
        Finish();
    }
    // Keys and records as the reading of the version collected them, in file order.
    explicit TVersion(const std::vector<ListKeys::TKeyed>& read) {
        Nodes.reserve(read.size());
        std::vector<qsizetype> atLevel; // the last node read on each level
        for (const ListKeys::TKeyed& k : read) {
            TVersionNode<Node> v;
            v.Node_ = const_cast<Node*>(k.Node);
            v.Key = k.Key;
            v.Hash = k.Hash;
            v.Hashed = true;
            const size_t level = Nodes.empty() ? 0 : size_t(k.Node->Level() - read.front().Node->Level());
            v.Parent = level == 0 ? -1 : atLevel[level - 1];
            atLevel.resize(level + 1);
            atLevel[level] = qsizetype(Nodes.size());
            Nodes.push_back(v);
        }
        Finish();
    }

    const TRecordHash& Hash(qsizetype i) {
        TVersionNode<Node>& v = Nodes[size_t(i)];
        if (!v.Hashed) {
            v.Hash = ListKeys::HashRecord(*v.Node_, i == 0);
            v.Hashed = true;
        }
        return v.Hash;
    }
    // Added, or its record differs from the base.
    bool Changed(qsizetype i) {
        const TRecordHash* base = Nodes[size_t(i)].Base;
        return !base || !(*base == Hash(i));
    }
    // It, or an entry below it, was added or changed.
    bool SubtreeChanged(qsizetype i) {
        for (qsizetype k = i; k < Nodes[size_t(i)].End; ++k)
            if (Changed(k))
                return true;
        return false;
    }
    // Sorted keys with their indices, to be matched in one pass with another sorted list.
    std::vector<std::pair<quint64, qsizetype>> ByKey() const {
        std::vector<std::pair<quint64, qsizetype>> keys;
        keys.reserve(Nodes.size());
        for (size_t i = 0; i < Nodes.size(); ++i)
            keys.emplace_back(Nodes[i].Key, qsizetype(i));
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    // Every node learns its record in the base.
    void MatchBase(const std::vector<std::pair<quint64, qsizetype>>& keys, const TListSnapshot& base) {
        const auto& items = base.Items();
        auto b = items.begin();
        for (const auto& [key, i] : keys) {
            while (b != items.end() && b->Key < key)
                ++b;
            if (b != items.end() && b->Key == key)
                Nodes[size_t(i)].Base = &b->Hash;
        }
    }

private:
    void Finish() {
        // Children come after their parents: going backwards, every subtree is complete.
        for (size_t i = 0; i < Nodes.size(); ++i)
            Nodes[i].End = qsizetype(i) + 1;
        for (size_t i = Nodes.size(); i-- > 1;) {
            TVersionNode<Node>& p = Nodes[size_t(Nodes[i].Parent)];
            p.End = qMax(p.End, Nodes[i].End);
        }
    }
};

// One part of a record (values or note): taken from theirs, or in conflict.
void MergePart(quint64 mine, quint64 theirs, const quint64* base, bool& take, bool& conflict) {
    if (mine == theirs)
        return;
    if (!base) // both added it, differently
        conflict = true;
    else if (theirs == *base) // changed here only
        return;
    else if (mine == *base) // changed there only
        take = true;
    else
        conflict = true;
}

// `label` when no child of `parent` has it (and no number is wanted), else the first free
// `label` + " (n)".
QString UniqueLabel(const TTreeNode* parent, const QString& label, bool numbered = false) {
    const auto taken = [&](const QString& text) {
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (parent->Child(i)->Text() == text)
                return true;
        return false;
    };
    if (!numbered && !taken(label))
        return label;
    for (int n = 1;; ++n) {
        const QString candidate = label + QStringLiteral(" (%1)").arg(n);
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace

QString TMergeConflict::Text() const {
    switch (Kind) {
    case TKind::BothChanged:
        return QStringLiteral(
                   "\"%1\" wurde hier und in der anderen Fassung verschieden geändert: Ihre Fassung "
                   "bleibt, die andere steht daneben als \"%2\".")
            .arg(KorPath, CopyLabel);
    case TKind::ChangedHereRemovedThere:
        return QStringLiteral(
                   "\"%1\" wurde in der anderen Fassung entfernt, hier aber geändert oder ergänzt: "
                   "Der Eintrag bleibt erhalten.")
            .arg(KorPath);
    case TKind::ChangedThereRemovedHere:
        return QStringLiteral(
                   "\"%1\" wurde hier entfernt, in der anderen Fassung aber geändert oder ergänzt: "
                   "Der Eintrag bleibt erhalten.")
            .arg(KorPath);
    case TKind::RootNote:
        return QStringLiteral("Die Notiz der Liste \"%1\" wurde hier und in der anderen Fassung verschieden "
                              "geändert: Ihre bleibt, die andere steht in der Notiz \"%2\".")
            .arg(KorPath, CopyLabel);
    }
    return {};
}

QString TMergeResult::Summary(const QString& listName) const {
    QString text = QStringLiteral("Die Liste \"%1\" wurde mit der Fassung zusammengeführt, die inzwischen "
                                  "gespeichert wurde.\r\n")
                       .arg(listName);
    if (Added || Changed || Removed)
        text += QStringLiteral("Übernommen: %1 neue, %2 geänderte und %3 entfernte Einträge.")
                    .arg(Added)
                    .arg(Changed)
                    .arg(Removed);
    else
        text += QStringLiteral("Aus der anderen Fassung war nichts zu übernehmen.");
    if (!Conflicts.isEmpty()) {
        text += Conflicts.size() == 1
                    ? QStringLiteral("\r\n\r\nEin Konflikt, gelöst ohne Verlust:")
                    : QStringLiteral("\r\n\r\n%1 Konflikte, gelöst ohne Verlust:").arg(Conflicts.size());
        for (const TMergeConflict& c : Conflicts)
            text += QStringLiteral("\r\n") + c.Text();
    }
    return text;
}

namespace {

// The changes of one merge, applied to the tree of mine.
class TApply {
public:
    TApply(TStdTree& tree, TTreeNode* mine) : FTree(tree), FMine(mine) {}

    // A new entry below `parent` with the record (not the children) of `source`.
    TTreeNode* AddCopy(TTreeNode* parent, const TTreeNode& source, const QString& label) {
        const TStdEntry& s = *source.Entry();
        TTreeNode* node = FTree.Tree().AddChild(parent, label);
        // As the reader binds a record: a linked program's path carries its extension.
        const QString pfad = s.Art() == artVerknuepftesProgramm ? s.SpezString() + u'|' + s.Path() : s.Path();
        TStdEntry* e = FTree.BindEntry(node, label, s.Art(), s.IconName(), s.SpezString(), s.Name(), pfad);
        e->InitLines(s.Lines());
        if (const TDataSpezEXE* exe = s.Exe())
            e->InitExe(exe->FStartPar, exe->FStartPfad);
        if (const TDataSpezDir* dir = s.Dir())
            e->InitDir(*dir);
        e->SetModification(true);
        return node;
    }

    // The note of the list root in theirs, as a note entry of its own.
    TTreeNode* AddRootCopy(const TTreeNode& source, const QString& label) {
        TTreeNode* node = FTree.Tree().AddChild(FMine, label);
        TStdEntry* e = FTree.BindEntry(node, label, artNotiz, source.Entry()->IconName(), QString(),
                                       QString(), QString());
        e->InitLines(source.Entry()->Lines());
        e->SetModification(true);
        return node;
    }

    void TakeValues(TTreeNode* node, const TTreeNode& source, bool root) {
        TStdEntry& e = *node->Entry();
        const TStdEntry& s = *source.Entry();
        e.SetIconName(s.IconName());
        if (!root) {
            if (e.Art() != s.Art())
                e.SetArt(s.Art()); // a fresh data object for the kind
            e.SetName(s.Name());
            e.SetPath(s.Path());
            e.SetSpezString(s.SpezString());
            if (const TDataSpezEXE* exe = s.Exe()) {
                e.SetStartPar(exe->FStartPar);
                e.SetStartPfad(exe->FStartPfad);
            }
            if (const TDataSpezDir* dir = s.Dir())
                e.SetDirOptions(*dir);
            e.SetArt(e.Art()); // whether the path is stored follows the path
            node->SetForceButtons(e.IsDir());
        }
        e.FIsIconSet = false;
        if (root || e.Art() == artGruppe)
            FTree.Icons().SetIcon(e);
    }

    void TakeNote(TTreeNode* node, const TTreeNode& source) {
        node->Entry()->SetLines(source.Entry()->Lines());
    }

private:
    TStdTree& FTree;
    TTreeNode* FMine;
};

} // namespace

TMergeResult TListMerge::Merge(TTreeNode* mine, const TListSnapshot& base, const TTreeNode& theirs,
                               const std::vector<ListKeys::TKeyed>* theirsIndex) {
    TMergeResult result;
    TVersion<TTreeNode> m(*mine);
    const bool read = theirsIndex && !theirsIndex->empty() && theirsIndex->front().Node == &theirs;
    TVersion<const TTreeNode> t = read ? TVersion<const TTreeNode>(*theirsIndex)
                                       : TVersion<const TTreeNode>(const_cast<TTreeNode&>(theirs));
    // Matched by key in sorted order: one pass each, no lookups.
    {
        const auto mk = m.ByKey();
        const auto tk = t.ByKey();
        m.MatchBase(mk, base);
        t.MatchBase(tk, base);
        auto j = tk.begin();
        for (const auto& [key, i] : mk) {
            while (j != tk.end() && j->first < key)
                ++j;
            if (j != tk.end() && j->first == key) {
                m.Nodes[size_t(i)].Other = j->second;
                t.Nodes[size_t(j->second)].Other = i;
            }
        }
    }
    TApply apply(FTree, mine);
    const TTreeUpdate bracket(FTree.Tree());

    struct TTake {
        TTreeNode* Node;
        const TTreeNode* Source;
        bool Values, Note, Root;
    };
    struct TCopy {
        TTreeNode* Of;
        const TTreeNode* Source;
        bool Root;
    };
    std::vector<TTake> takes;
    std::vector<TCopy> copies;
    std::vector<TTreeNode*> removals;
    // Parents whose children are no longer in order.
    std::vector<TTreeNode*> unsorted;
    // Each conflict with the entry it is about, to be told in the list's order at the end.
    std::vector<std::pair<const TTreeNode*, TMergeConflict>> conflicts;
    const auto report = [&](const TTreeNode* node, TMergeConflict::TKind kind, const QString& copy = {}) {
        conflicts.push_back({node, {kind, node->Entry()->korPath(), copy}});
    };

    // Mine, entry by entry.
    for (qsizetype i = 0; i < qsizetype(m.Nodes.size()); ++i) {
        auto& x = m.Nodes[size_t(i)];
        if (x.Parent >= 0 && m.Nodes[size_t(x.Parent)].Done) {
            x.Done = true; // goes with its parent
            ++result.Removed;
            continue;
        }
        if (x.Other >= 0) {
            auto& y = t.Nodes[size_t(x.Other)];
            y.Done = true;
            // Unchanged there: mine stays as it is, whatever it is.
            const TRecordHash& th = t.Hash(x.Other);
            if (y.Base && *y.Base == th)
                continue;
            const TRecordHash& mh = m.Hash(i);
            bool takeValues = false, takeNote = false, conflictValues = false, conflictNote = false;
            MergePart(mh.Values, th.Values, x.Base ? &x.Base->Values : nullptr, takeValues, conflictValues);
            MergePart(mh.Note, th.Note, x.Base ? &x.Base->Note : nullptr, takeNote, conflictNote);
            if (takeValues || takeNote)
                takes.push_back({x.Node_, y.Node_, takeValues, takeNote, i == 0});
            if (conflictValues || conflictNote)
                copies.push_back({x.Node_, y.Node_, i == 0});
            continue;
        }
        const bool inKept = x.Parent >= 0 && m.Nodes[size_t(x.Parent)].Kept;
        if (!x.Base || inKept) {
            x.Kept = inKept; // added here, or part of a kept branch
            continue;
        }
        // Removed there: it goes unless it, or something below it, was changed here; then it
        // stays with everything below it.
        if (!m.SubtreeChanged(i)) {
            x.Done = true;
            removals.push_back(x.Node_);
            ++result.Removed;
        } else {
            x.Kept = true;
            report(x.Node_, TMergeConflict::TKind::ChangedHereRemovedThere);
        }
    }

    for (const TTake& take : takes) {
        if (take.Values) {
            const int art = take.Node->Entry()->Art();
            apply.TakeValues(take.Node, *take.Source, take.Root);
            if (take.Node->Entry()->Art() != art && take.Node->Parent())
                unsorted.push_back(take.Node->Parent()); // a kind of another order
        }
        if (take.Note)
            apply.TakeNote(take.Node, *take.Source);
    }
    result.Changed = int(takes.size());

    // Theirs that mine has not: added there, or removed here but changed there.
    std::vector<TTreeNode*> counterpart(t.Nodes.size(), nullptr); // in mine
    for (size_t j = 0; j < t.Nodes.size(); ++j)
        if (t.Nodes[j].Other >= 0 && !m.Nodes[size_t(t.Nodes[j].Other)].Done)
            counterpart[j] = m.Nodes[size_t(t.Nodes[j].Other)].Node_;
    std::vector<char> skipped(t.Nodes.size(), 0);
    for (qsizetype j = 1; j < qsizetype(t.Nodes.size()); ++j) {
        auto& y = t.Nodes[size_t(j)];
        if (y.Done)
            continue;
        const bool inKept = t.Nodes[size_t(y.Parent)].Kept;
        if (skipped[size_t(y.Parent)] || (y.Base && !inKept && !t.SubtreeChanged(j))) {
            skipped[size_t(j)] = 1; // removed here, and nothing there to keep
            continue;
        }
        // Removed here but changed there: it comes back with everything below it.
        y.Kept = inKept || y.Base;
        TTreeNode* parent = counterpart[size_t(y.Parent)];
        if (!parent)
            parent = mine;
        const QString label = UniqueLabel(parent, y.Node_->Text());
        TTreeNode* node = apply.AddCopy(parent, *y.Node_, label);
        counterpart[size_t(j)] = node;
        ++result.Added;
        if (t.Nodes[size_t(y.Parent)].Other >= 0)
            unsorted.push_back(parent); // a new child among the ones there were
        if (label != y.Node_->Text()) {
            // Both added an entry of this label, of different kinds.
            const TTreeNode* twin = nullptr;
            for (int k = 0; k < parent->ChildCount() && !twin; ++k)
                if (parent->Child(k)->Text() == y.Node_->Text())
                    twin = parent->Child(k);
            report(twin ? twin : node, TMergeConflict::TKind::BothChanged, label);
        } else if (y.Base && !inKept) {
            report(node, TMergeConflict::TKind::ChangedThereRemovedHere);
        }
    }

    // Changed on both sides: mine stays, theirs goes beside it.
    for (const TCopy& copy : copies) {
        if (copy.Root) {
            const QString label = UniqueLabel(mine, mine->Text(), true);
            apply.AddRootCopy(*copy.Source, label);
            unsorted.push_back(mine);
            report(mine, TMergeConflict::TKind::RootNote, label);
            continue;
        }
        TTreeNode* parent = copy.Of->Parent();
        const QString label = UniqueLabel(parent, copy.Of->Text());
        apply.AddCopy(parent, *copy.Source, label);
        unsorted.push_back(parent);
        report(copy.Of, TMergeConflict::TKind::BothChanged, label);
    }

    for (TTreeNode* node : removals) {
        node->Entry()->SetModification(true);
        FTree.Tree().Delete(node);
    }
    // Only where something came in: a big list is not sorted anew for a few changes. An
    // entry taken over with its branch came in the other version's order.
    std::sort(unsorted.begin(), unsorted.end());
    unsorted.erase(std::unique(unsorted.begin(), unsorted.end()), unsorted.end());
    for (TTreeNode* parent : unsorted)
        FTree.Sort(parent, false);
    for (size_t j = 1; j < t.Nodes.size(); ++j)
        if (counterpart[j] && t.Nodes[j].Other < 0 && counterpart[j]->HasChildren() &&
            t.Nodes[size_t(t.Nodes[j].Parent)].Other >= 0)
            FTree.Sort(counterpart[j]); // the top of a branch taken over

    if (!conflicts.empty()) {
        std::unordered_map<const TTreeNode*, int> order;
        TNodeTree::ForEachIn(*mine, [&](TTreeNode& n) { order.emplace(&n, int(order.size())); });
        std::stable_sort(conflicts.begin(), conflicts.end(),
                         [&](const auto& a, const auto& b) { return order.at(a.first) < order.at(b.first); });
        for (const auto& c : conflicts)
            result.Conflicts.append(c.second);
    }
    return result;
}
