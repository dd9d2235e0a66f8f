// List loading, writing and sibling sorting, each beside a plain baseline on the same data.
#include "BenchListGen.h"
#include "BenchTree.h"

#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "services/PlatformServices.h"
#include "tree/NaturalCompare.h"
#include "util/TextFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

struct TContext : TBenchTree {
    TNoAssociations Associations;
    TListFile Lists{Tree, Associations};
};

struct TData {
    QTemporaryDir Dir;
    QString File;
    QByteArray Bytes;
    TData() {
        File = Dir.filePath(QStringLiteral("Std-Bench.Liste"));
        TextFile::WriteLines(File, GenerateList(), nullptr);
        QFile f(File);
        f.open(QIODevice::ReadOnly);
        Bytes = f.readAll();
    }
};

TData& Data() {
    static TData data;
    return data;
}

void BM_LoadList(benchmark::State& state) {
    TData& d = Data();
    TContext ctx;
    for (auto _ : state) {
        const TListReadResult r = ctx.Lists.ReadListFile(
            d.Dir.path() + u'/', QStringLiteral("Std-Bench.Liste"), QStringLiteral("Bench"), true);
        benchmark::DoNotOptimize(r.Root);
        state.PauseTiming();
        ctx.Tree.Tree().Clear();
        state.ResumeTiming();
    }
}

// Reading the raw bytes and decoding them into one string.
void BM_LoadBaseline(benchmark::State& state) {
    TData& d = Data();
    for (auto _ : state) {
        QFile f(d.File);
        f.open(QIODevice::ReadOnly);
        const QString text = TextFile::Decode(f.readAll());
        benchmark::DoNotOptimize(text.size());
    }
}

// The same split into one string per line, for reference.
void BM_ReadLines(benchmark::State& state) {
    TData& d = Data();
    for (auto _ : state) {
        QStringList lines;
        TextFile::ReadLines(d.File, lines, nullptr);
        benchmark::DoNotOptimize(lines.size());
    }
}

void BM_WriteList(benchmark::State& state) {
    TData& d = Data();
    TContext ctx;
    const TListReadResult r = ctx.Lists.ReadListFile(d.Dir.path() + u'/', QStringLiteral("Std-Bench.Liste"),
                                                     QStringLiteral("Bench"), true);
    const QString out = d.Dir.filePath(QStringLiteral("out.Liste"));
    for (auto _ : state)
        TListFile::SaveListFile(r.Root, out, nullptr);
}

// The same bytes, saved the same safe way (temporary file, sync, rename).
void BM_WriteBaseline(benchmark::State& state) {
    TData& d = Data();
    const QString out = d.Dir.filePath(QStringLiteral("plain.Liste"));
    for (auto _ : state)
        TextFile::WriteBytes(out, d.Bytes, nullptr);
}

// The same bytes written plainly, for reference.
void BM_WritePlain(benchmark::State& state) {
    TData& d = Data();
    const QString out = d.Dir.filePath(QStringLiteral("plain2.Liste"));
    for (auto _ : state) {
        QFile f(out);
        f.open(QIODevice::WriteOnly);
        f.write(d.Bytes);
    }
}

QStringList SiblingLabels() {
    QStringList labels;
    QRandomGenerator rng(42);
    const QStringList words{"Angebot", "Rechnung", "Übersicht", "Straße",
                            "Projekt", "notiz",    "Bericht",   "ärger"};
    for (int i = 0; i < 100000; ++i)
        labels << QStringLiteral("%1 %2 %3")
                      .arg(words[int(rng.bounded(words.size()))])
                      .arg(rng.bounded(5000))
                      .arg(i);
    return labels;
}

void BM_SortSiblings(benchmark::State& state) {
    TContext ctx;
    TNodeTree& tree = ctx.Tree.Tree();
    TTreeNode* root = tree.AddChild(nullptr, QStringLiteral("L"));
    ctx.Tree.BindEntry(root, QStringLiteral("L"), artListe, {}, {}, {}, QStringLiteral("/x/"));
    for (const QString& label : SiblingLabels())
        ctx.Tree.BindEntry(tree.AddChild(root, label), label, artDatei, {}, {}, QStringLiteral("a"),
                           QStringLiteral("/x/"));
    uint seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ++seed;
        tree.Sort([seed](const TTreeNode& a, const TTreeNode& b) {
            const size_t ha = qHash(a.Text(), seed), hb = qHash(b.Text(), seed);
            return ha != hb ? ha < hb : &a < &b;
        });
        state.ResumeTiming();
        SortTree(tree);
    }
}

void BM_SortBaseline(benchmark::State& state) {
    const QStringList labels = SiblingLabels();
    QStringList work;
    uint seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        work = labels;
        ++seed;
        std::sort(work.begin(), work.end(),
                  [seed](const QString& a, const QString& b) { return qHash(a, seed) < qHash(b, seed); });
        state.ResumeTiming();
        std::sort(work.begin(), work.end(),
                  [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    }
}

} // namespace

BENCHMARK(BM_LoadList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortSiblings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
