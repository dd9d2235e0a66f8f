// Merging another's version of a big list before a save, beside loading the list once; and
// the look at an unchanged list before a save, which must not read it.
#include "BenchListGen.h"
#include "BenchTree.h"

#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "merge/ListSync.h"
#include "services/HeadlessUi.h"
#include "services/PlatformServices.h"
#include "util/TextFile.h"

#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

constexpr int Changes = 100; // on each side

// The indices of the document records in a list's lines: their "KurzInfo=" line.
QList<qsizetype> Documents(const QStringList& lines) {
    QList<qsizetype> docs;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(QLatin1String("   KurzInfo=Dokument")))
            docs.append(i);
    return docs;
}

// The base with another's 100 changes: 50 notes changed, 25 entries removed, 25 added.
QStringList Theirs(const QStringList& base) {
    QStringList lines = base;
    const QList<qsizetype> docs = Documents(base);
    // From the back, so that earlier indices stay valid.
    for (int i = Changes - 1; i >= 0; --i) {
        const qsizetype at = docs.at(i * 999); // every 999th document carries a note
        qsizetype end = at;
        while (!lines.at(end).trimmed().startsWith(QLatin1String("*EndEntry")))
            ++end;
        if (i < 50) {
            for (qsizetype k = at; k < end; ++k)
                if (lines.at(k).startsWith(QLatin1String("   Memo    =")))
                    lines[k] = QStringLiteral("   Memo    ={\\rtf1 von der anderen Seite %1\\par}").arg(i);
        } else if (i < 75) {
            lines.remove(at, end - at + 1);
        } else {
            const QString in(3, u' ');
            lines.insert(end + 1, in + QStringLiteral("*EndEntry-----------------------"));
            lines.insert(end + 1, in + QStringLiteral("Art     =240"));
            lines.insert(end + 1, in + QStringLiteral("KurzInfo=Neu dort %1").arg(i));
        }
    }
    return lines;
}

struct TData {
    QTemporaryDir Dir;
    QString Folder = Dir.path() + u'/';
    QString Name = QStringLiteral("Std-Bench.Liste");
    QString File = Folder + Name;
    QByteArray Base, Other;
    TData() {
        const QStringList base = GenerateList();
        Base = TextFile::Encode(base.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        Other = TextFile::Encode(Theirs(base).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
};

TData& Data() {
    static TData data;
    return data;
}

struct TContext : TBenchTree {
    TNoAssociations Associations;
    TListFile Lists{Tree, Associations};
    THeadlessUi Ui;
    TListSync Sync{Tree, Associations, Ui};

    TTreeNode* Load() {
        TData& d = Data();
        const TListReadResult r = Lists.ReadListFile(d.Folder, d.Name, QStringLiteral("Bench"), true);
        if (!r.Complete)
            qFatal("%s", qPrintable(r.Error));
        return r.Root;
    }
};

// This user's 100 changes, made in the tree: 50 notes, 25 removals, 25 additions.
void ChangeMine(TStdTree& tree, TTreeNode* root) {
    std::vector<TTreeNode*> docs;
    TNodeTree::ForEachIn(*root, [&](TTreeNode& n) {
        if (n.Entry() && n.Entry()->Art() == artDatei)
            docs.push_back(&n);
    });
    const TTreeUpdate bracket(tree.Tree());
    for (int i = 0; i < Changes; ++i) {
        TTreeNode* n = docs.at(size_t(i) * 980 + 500);
        if (i < 50)
            n->Entry()->SetLines({QStringLiteral("{\\rtf1 von hier %1\\par}").arg(i)});
        else if (i < 75)
            tree.Tree().Delete(n);
        else
            tree.AddEntry(n->Parent(), QString(), QStringLiteral("Neu hier %1").arg(i), true, artNotiz);
    }
}

// Another user saved the list meanwhile: read that version and merge it in, as before a save.
void BM_MergeList(benchmark::State& state) {
    TData& d = Data();
    TContext ctx;
    for (auto _ : state) {
        state.PauseTiming();
        ctx.Tree.Tree().Clear();
        TextFile::WriteBytes(d.File, d.Base, nullptr);
        TTreeNode* root = ctx.Load();
        ctx.Tree.Sort();
        ChangeMine(ctx.Tree, root);
        TextFile::WriteBytes(d.File, d.Other, nullptr);
        state.ResumeTiming();
        if (ctx.Sync.BeforeSave(root, false) != TListSync::TDecision::Write)
            state.SkipWithError("not merged");
    }
}

// Loading the list once, as the window does at start-up.
void BM_MergeLoad(benchmark::State& state) {
    TData& d = Data();
    TextFile::WriteBytes(d.File, d.Base, nullptr);
    TContext ctx;
    for (auto _ : state) {
        state.PauseTiming();
        ctx.Tree.Tree().Clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ctx.Load());
    }
}

// The look before a save when nobody else wrote the list: its size and times only.
void BM_CheckUnchanged(benchmark::State& state) {
    TData& d = Data();
    TextFile::WriteBytes(d.File, d.Base, nullptr);
    // Long enough after writing that the file's times can tell alone.
    QThread::msleep(2100);
    TContext ctx;
    TTreeNode* root = ctx.Load();
    for (auto _ : state)
        if (ctx.Sync.DiskState(root) != TListSync::TState::Unchanged)
            state.SkipWithError("seen as changed");
}

} // namespace

BENCHMARK(BM_MergeList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MergeLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheckUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
