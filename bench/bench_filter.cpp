// Filtering the tree by a text through captions and notes, beside a plain substring scan over
// the same captions and note texts held in memory.
#include "BenchTree.h"

#include "entries/StdEntry.h"
#include "tree/TreeFilter.h"

#include <benchmark/benchmark.h>

namespace {

using TContext = TBenchTree;

// One note of six lines in RTF, as a list file stores it.
QStringList Note(int n) {
    return {QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil MS Sans Serif;}}"),
            QStringLiteral(
                "\\viewkind4\\uc1\\pard\\lang1031\\f0\\fs16 Besprechung Nummer %1 mit Frau M\\'fcller\\par")
                .arg(n),
            QStringLiteral("Zeile zwei der Notiz mit etwas Text \\'e4\\'f6\\'fc\\par"),
            QStringLiteral("\\b Wichtig:\\b0  Unterlagen bis Freitag nachreichen\\par"),
            QStringLiteral("Telefon 0711 %1 55\\par").arg(n % 997),
            QStringLiteral("}")};
}

// 10 x 10 x 10 nested groups with 99 documents in each innermost group: about 100 000 entries,
// a third of them with a note.
void Build(TStdTree& tree) {
    TNodeTree& t = tree.Tree();
    const auto add = [&](TTreeNode* parent, const QString& label, int art) {
        TTreeNode* n = t.AddChild(parent, label);
        tree.BindEntry(n, label, art, {}, {}, art == artDatei ? QStringLiteral("datei.pdf") : QString(),
                       QStringLiteral("/daten/"));
        return n;
    };
    int counter = 0;
    TTreeUpdate bracket(t);
    for (int a = 0; a < 10; ++a) {
        TTreeNode* ga = add(nullptr, QStringLiteral("Bereich %1").arg(a), artListe);
        for (int b = 0; b < 10; ++b) {
            TTreeNode* gb = add(ga, QStringLiteral("Projekt %1").arg(b), artGruppe);
            for (int c = 0; c < 10; ++c) {
                TTreeNode* gc = add(gb, QStringLiteral("Ordner %1").arg(c), artGruppe);
                for (int d = 0; d < 99; ++d, ++counter) {
                    TTreeNode* n = add(gc, QStringLiteral("Dokument %1 Größe").arg(d), artDatei);
                    if (counter % 3 == 0)
                        n->Entry()->SetLines(Note(counter));
                }
            }
        }
    }
}

// A caption in every innermost group matches; every other entry's note is searched.
const QString SearchText = QStringLiteral("dokument 42 größe");

void BM_FilterTree(benchmark::State& state) {
    TContext ctx;
    Build(ctx.Tree);
    TTreeFilter filter(ctx.Tree);
    filter.SetSucheInText(true);
    filter.ApplySearch(SearchText); // notes read once, as after the first search of a run
    for (auto _ : state)
        filter.ApplySearch(SearchText);
}

void BM_FilterBaseline(benchmark::State& state) {
    TContext ctx;
    Build(ctx.Tree);
    struct TItem {
        QString Label;
        QString Note;
    };
    std::vector<TItem> items;
    ctx.Tree.Tree().ForEach([&](TTreeNode& n) { items.push_back({n.Text(), n.Entry()->NotePlainText()}); });
    for (auto _ : state) {
        int found = 0;
        for (const TItem& item : items)
            found += item.Label.contains(SearchText, Qt::CaseInsensitive) ||
                     item.Note.contains(SearchText, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

BENCHMARK(BM_FilterTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
