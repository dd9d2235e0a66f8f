#pragma once

#include "FakePlatform.h"
#include "FakeUi.h"
#include "TestEnv.h"

#include "editing/EntryEditing.h"
#include "entries/StdEntry.h"

#include <QDir>
#include <QFile>

// L (writable): Doc, G (group: Inner); R (read-only): Fremd.
struct TEditFixture : TTreeFixture {
    TTestEnv Env;
    TFakeUi Ui;
    TFakeAssociations Assoc;
    TEntryEditing Editing{{Tree, Ui, Assoc, nullptr, QStringLiteral("Einstellungen")}};
    TTreeNode* L = AddList("L");
    TTreeNode* R = AddList("R", false);
    TTreeNode* Doc = Add(L, "Doc", artDatei);
    TTreeNode* G = Add(L, "G", artGruppe);
    TTreeNode* Inner = Add(G, "Inner", artNotiz);
    TTreeNode* Fremd = Add(R, "Fremd", artNotiz);

    TTreeNode* Add(TTreeNode* parent, const QString& label, int art) {
        TTreeNode* n = Nodes().AddChild(parent, label);
        Tree.BindEntry(n, label, art, "", "", art == artDatei ? "doc.txt" : "",
                       art == artDatei ? "/tmp/" : "");
        return n;
    }
    bool Modified(TTreeNode* root) const { return root->Entry()->Liste()->FModifiziert; }
    QString File(const QString& name) const {
        const QString path = QDir(Env.Path()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }
};
