// Reading a rights file with many users and looking up every user's rights, beside reading
// the same file's lines. Run with growing sizes: the ratio stays flat when reading is linear.
#include "settings/QZIniFile.h"
#include "settings/RechteDaten.h"
#include "util/TextFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// `users` sections of a user with one list right, two groups and a stray huge group count.
QString WriteRechte(const QTemporaryDir& dir, int users) {
    QStringList lines;
    lines << QStringLiteral("[@Team]") << QStringLiteral("Projekte=Schreiben");
    for (int i = 0; i < users; ++i)
        lines << QStringLiteral("[Anwender%1]").arg(i) << QStringLiteral("Liste%1=Lesen").arg(i % 50)
              << QStringLiteral("@Gruppe1=Team") << QStringLiteral("@Gruppe2=Fehlt")
              << QStringLiteral("@AnzahlGruppen=%1").arg(i % 7 ? 2 : 2147483647);
    const QString file = dir.filePath(QStringLiteral("Rechte-%1.INI").arg(users));
    TextFile::WriteLines(file, lines, nullptr);
    return file;
}

void BM_ReadRechte(benchmark::State& state) {
    QTemporaryDir dir;
    const int users = int(state.range(0));
    const QString file = WriteRechte(dir, users);
    for (auto _ : state) {
        const TRechteDaten daten = TRechteDaten::Read(TQZIniFile(file, false));
        const TRechteRegeln rechte(daten);
        int writable = 0;
        for (int i = 0; i < users; ++i)
            writable += rechte.ListRight(QStringLiteral("Anwender%1").arg(i), QStringLiteral("Projekte")) ==
                        QLatin1String("Schreiben");
        benchmark::DoNotOptimize(writable);
    }
    state.SetComplexityN(users);
}

void BM_ReadRechteBaseline(benchmark::State& state) {
    QTemporaryDir dir;
    const int users = int(state.range(0));
    const QString file = WriteRechte(dir, users);
    for (auto _ : state) {
        QStringList lines;
        TextFile::ReadLines(file, lines, nullptr);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetComplexityN(users);
}

} // namespace

BENCHMARK(BM_ReadRechte)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRechteBaseline)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
