#include "FakePlatform.h"

#include "entries/StdEntry.h"

void TRecordingIcons::SetIcon(TStdEntry& entry) {
    SetIconCalls.append(entry.KurzInfo());
}

TTreeNode* TTreeFixture::AddList(const QString& name, bool writable) {
    TTreeNode* root = Nodes().AddChild(nullptr, name);
    TStdEntry* e = Tree.BindEntry(root, name, artListe, QString(), QString(),
                                  QStringLiteral("Std-") + name + QStringLiteral(".Liste"),
                                  QStringLiteral("/nirgends/"));
    e->Liste()->FSchreiben = writable;
    return root;
}

TTreeNode* TTreeFixture::Find(const QString& korPath) const {
    TTreeNode* found = nullptr;
    Tree.Tree().ForEach([&](TTreeNode& n) {
        if (!found && n.Entry() && n.Entry()->korPath() == korPath)
            found = &n;
    });
    return found;
}

QString TTreeFixture::Dump() const {
    QString out;
    Tree.Tree().ForEach([&](TTreeNode& n) {
        out += QString(2 * n.Level(), u' ') + n.Text() + QStringLiteral(" (") +
               QString::number(n.Entry() ? n.Entry()->Art() : -1) + QStringLiteral(")\n");
    });
    return out;
}
