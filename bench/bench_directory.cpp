// Filling a directory entry from a folder of 10 000 files, beside listing the same folder
// plainly.
#include "BenchTree.h"

#include "entries/StdEntry.h"
#include "services/HeadlessUi.h"
#include "tree/DirectoryFill.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// 10 000 documents of a few kinds and 20 subfolders.
struct TData {
    QTemporaryDir Dir;
    TData() {
        const char* kinds[] = {"pdf", "txt", "docx", "jpg", "odt"};
        for (int i = 0; i < 10000; ++i) {
            QFile f(Dir.filePath(QStringLiteral("Dokument %1 Entwurf.%2").arg(i).arg(kinds[i % 5])));
            f.open(QIODevice::WriteOnly);
        }
        for (int i = 0; i < 20; ++i)
            QDir(Dir.path()).mkdir(QStringLiteral("Ordner %1").arg(i));
    }
};

TData& Data() {
    static TData data;
    return data;
}

struct TContext : TBenchTree {
    THeadlessUi Ui;
    TDirectoryFill Fill{Tree, Ui};
    TTreeNode* Dir = nullptr;

    explicit TContext(const QString& masks = {}) {
        TNodeTree& tree = Tree.Tree();
        TTreeNode* root = tree.AddChild(nullptr, QStringLiteral("L"));
        Tree.BindEntry(root, QStringLiteral("L"), artListe, {}, {}, {}, QStringLiteral("/x/"));
        Dir = tree.AddChild(root, QStringLiteral("Ordner"));
        Tree.BindEntry(Dir, QStringLiteral("Ordner"), artVerzeichnis, {}, masks, {}, Data().Dir.path());
    }
};

void Fill(benchmark::State& state, const QString& masks) {
    TContext ctx(masks);
    for (auto _ : state) {
        state.PauseTiming();
        ctx.Tree.Tree().DeleteChildren(ctx.Dir);
        state.ResumeTiming();
        ctx.Fill.FillDirectory(ctx.Dir);
        benchmark::DoNotOptimize(ctx.Dir->ChildCount());
    }
}

void BM_FillDirectory(benchmark::State& state) {
    Fill(state, {});
}

// With three masks to test every name against.
void BM_FillDirectoryMasks(benchmark::State& state) {
    Fill(state, QStringLiteral("*.PDF|*.DOCX|DOKUMENT 1*"));
}

// "Aktualisieren" of a filled view: the old content goes, the new comes.
void BM_RefreshDirectory(benchmark::State& state) {
    TContext ctx;
    ctx.Fill.FillDirectory(ctx.Dir);
    for (auto _ : state) {
        ctx.Fill.Aktualisieren(ctx.Dir);
        benchmark::DoNotOptimize(ctx.Dir->ChildCount());
    }
}

// Listing the folder's names with the iterator the fill uses.
void BM_FillBaseline(benchmark::State& state) {
    const QString path = Data().Dir.path();
    for (auto _ : state) {
        QStringList names;
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            names << it.fileName();
        }
        benchmark::DoNotOptimize(names.size());
    }
}

// The same through QDir::entryList, for reference.
void BM_ListEntryList(benchmark::State& state) {
    const QString path = Data().Dir.path();
    for (auto _ : state) {
        const QStringList names = QDir(path).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        benchmark::DoNotOptimize(names.size());
    }
}

} // namespace

BENCHMARK(BM_FillDirectory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillDirectoryMasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshDirectory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListEntryList)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
