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
    qsizetype Parent = -1; // index; -1 for the root
    TRecordHash Hash;
    const TRecordHash* Base = nullptr; // the record in the base version; none: added
    bool Changed = false;              // added, or its record differs from the base
    bool Subtree = false;              // it or an entry below it was added or changed
    bool NewChild = false;             // a child of it was added
    bool Done = false;                 // theirs: matched in mine; mine: removed
    bool Kept = false;                 // removed on the other side, kept with all below it
};

template <typename Node> struct TVersion {
    std::vector<TVersionNode<Node>> Nodes;
    std::unordered_map<quint64, qsizetype> Index;

    TVersion(Node& root, const TListSnapshot& base) {
        ListKeys::ForEachKeyed(root, [&](const TTreeNode& n, quint64 key, quint64 parentKey) {
            TVersionNode<Node> v;
            v.Node_ = const_cast<Node*>(&n);
            v.Key = key;
            if (&n != &root)
                v.Parent = Index.at(parentKey);
            v.Hash = ListKeys::HashRecord(n, &n == &root);
            v.Base = base.Find(key);
            v.Changed = !v.Base || !(*v.Base == v.Hash);
            v.Subtree = v.Changed;
            Index.emplace(key, qsizetype(Nodes.size()));
            Nodes.push_back(v);
        });
        // Children come after their parents: going backwards, every subtree is complete.
        for (qsizetype i = qsizetype(Nodes.size()) - 1; i > 0; --i) {
            TVersionNode<Node>& p = Nodes[size_t(Nodes[size_t(i)].Parent)];
            p.Subtree = p.Subtree || Nodes[size_t(i)].Subtree;
            p.NewChild = p.NewChild || !Nodes[size_t(i)].Base;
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

TMergeResult TListMerge::Merge(TTreeNode* mine, const TListSnapshot& base, const TTreeNode& theirs) {
    TMergeResult result;
    TVersion<TTreeNode> m(*mine, base);
    TVersion<const TTreeNode> t(const_cast<TTreeNode&>(theirs), base);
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
    // Each conflict with the entry it is about, to be told in the list's order at the end.
    std::vector<std::pair<const TTreeNode*, TMergeConflict>> conflicts;
    const auto report = [&](const TTreeNode* node, TMergeConflict::TKind kind, const QString& copy = {}) {
        conflicts.push_back({node, {kind, node->Entry()->korPath(), copy}});
    };

    // Mine, entry by entry.
    for (size_t i = 0; i < m.Nodes.size(); ++i) {
        auto& x = m.Nodes[i];
        if (x.Parent >= 0 && m.Nodes[size_t(x.Parent)].Done) {
            x.Done = true; // goes with its parent
            ++result.Removed;
            continue;
        }
        if (const auto it = t.Index.find(x.Key); it != t.Index.end()) {
            auto& y = t.Nodes[size_t(it->second)];
            y.Done = true;
            bool takeValues = false, takeNote = false, conflictValues = false, conflictNote = false;
            MergePart(x.Hash.Values, y.Hash.Values, x.Base ? &x.Base->Values : nullptr, takeValues,
                      conflictValues);
            MergePart(x.Hash.Note, y.Hash.Note, x.Base ? &x.Base->Note : nullptr, takeNote, conflictNote);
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
        if (!x.Subtree) {
            x.Done = true;
            removals.push_back(x.Node_);
            ++result.Removed;
        } else {
            x.Kept = true;
            report(x.Node_, TMergeConflict::TKind::ChangedHereRemovedThere);
        }
    }

    for (const TTake& take : takes) {
        if (take.Values)
            apply.TakeValues(take.Node, *take.Source, take.Root);
        if (take.Note)
            apply.TakeNote(take.Node, *take.Source);
    }
    result.Changed = int(takes.size());

    // Theirs that mine has not: added there, or removed here but changed there.
    std::unordered_map<quint64, TTreeNode*> created;
    std::vector<char> skipped(t.Nodes.size(), 0), kept(t.Nodes.size(), 0);
    const auto mineNode = [&](quint64 key) -> TTreeNode* {
        if (const auto c = created.find(key); c != created.end())
            return c->second;
        if (const auto j = m.Index.find(key); j != m.Index.end() && !m.Nodes[size_t(j->second)].Done)
            return m.Nodes[size_t(j->second)].Node_;
        return nullptr;
    };
    for (size_t j = 1; j < t.Nodes.size(); ++j) {
        const auto& y = t.Nodes[j];
        if (y.Done)
            continue;
        const bool inKept = kept[size_t(y.Parent)];
        if (skipped[size_t(y.Parent)] || (y.Base && !y.Subtree && !inKept)) {
            skipped[j] = 1; // removed here, and nothing there to keep
            continue;
        }
        // Removed here but changed there: it comes back with everything below it.
        kept[j] = inKept || y.Base;
        TTreeNode* parent = mineNode(t.Nodes[size_t(y.Parent)].Key);
        if (!parent)
            parent = mine;
        const QString label = UniqueLabel(parent, y.Node_->Text());
        TTreeNode* node = apply.AddCopy(parent, *y.Node_, label);
        created.emplace(y.Key, node);
        ++result.Added;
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
            report(mine, TMergeConflict::TKind::RootNote, label);
            continue;
        }
        TTreeNode* parent = copy.Of->Parent();
        const QString label = UniqueLabel(parent, copy.Of->Text());
        apply.AddCopy(parent, *copy.Source, label);
        report(copy.Of, TMergeConflict::TKind::BothChanged, label);
    }

    for (TTreeNode* node : removals) {
        node->Entry()->SetModification(true);
        FTree.Tree().Delete(node);
    }
    FTree.Sort(mine);

    std::unordered_map<const TTreeNode*, int> order;
    TNodeTree::ForEachIn(*mine, [&](TTreeNode& n) { order.emplace(&n, int(order.size())); });
    std::stable_sort(conflicts.begin(), conflicts.end(),
                     [&](const auto& a, const auto& b) { return order.at(a.first) < order.at(b.first); });
    for (const auto& c : conflicts)
        result.Conflicts.append(c.second);
    return result;
}
