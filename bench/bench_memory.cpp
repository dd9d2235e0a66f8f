// Peak memory of loading a list, beside the size of its file. Each load runs in a fresh child
// process (this program started again), which reports its peak resident size above the
// state it had right before the load; the parent's own memory cannot blur the figure.
#include "BenchListGen.h"
#include "BenchTree.h"

#include "entries/ListFile.h"
#include "services/PlatformServices.h"
#include "util/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const ChildSwitch = "--load-child";

// A "Vm...:" figure of /proc/self/status in bytes. The peak is taken from there and not from
// getrusage, whose maximum carries over from before exec (the parent's copy after fork).
double StatusBytes(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) {
            kb = std::atof(line + n);
            break;
        }
    std::fclose(f);
    return kb * 1024.0;
}

double PeakBytes() {
    return StatusBytes("VmHWM:");
}

double ResidentBytes() {
    return StatusBytes("VmRSS:");
}

// The child: loads and sorts the list once as the window does, and prints the peak and the
// retained growth in bytes and the number of nodes.
int RunChild(const char* folder, const char* file) {
    struct TContext : TBenchTree {
        TNoAssociations Associations;
        TListFile Lists{Tree, Associations};
    } ctx;
    const double startResident = ResidentBytes();
    const double startPeak = PeakBytes();
    const TListReadResult r = ctx.Lists.ReadListFile(
        QString::fromLocal8Bit(folder) + u'/', QString::fromLocal8Bit(file), QStringLiteral("Bench"), true);
    if (!r.Complete)
        return 1;
    // The window sorts what it loaded; the sort keys stay with the entries.
    ctx.Tree.Sort();
    // Nothing big ran before the load, so the peak so far is about the start.
    const double peak = PeakBytes() - qMax(startPeak, startResident);
    // What the freed lines leave in the heap is not the tree's.
    malloc_trim(0);
    const double retained = ResidentBytes() - startResident;
    std::printf("%.0f %.0f %d\n", peak, retained, ctx.Tree.Tree().Count());
    return 0;
}

struct TData {
    QTemporaryDir Dir;
    QString File;
    double Size = 0;
    TData() {
        File = Dir.filePath(QStringLiteral("Std-Bench.Liste"));
        TextFile::WriteLines(File, GenerateList(), nullptr);
        Size = double(QFileInfo(File).size());
    }
};

TData& Data() {
    static TData data;
    return data;
}

// Counters: peak and retained growth, the file size, and the peak as a multiple of it.
void BM_LoadMemory(benchmark::State& state) {
    TData& d = Data();
    double peak = 0, retained = 0, entries = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(ChildSwitch), d.Dir.path(), QStringLiteral("Std-Bench.Liste")});
        child.waitForFinished(-1);
        const QList<QByteArray> parts = child.readAllStandardOutput().simplified().split(' ');
        if (child.exitCode() != 0 || parts.size() != 3) {
            state.SkipWithError("Das Laden im Kindprozess ist gescheitert");
            return;
        }
        peak = qMax(peak, parts.at(0).toDouble());
        retained = qMax(retained, parts.at(1).toDouble());
        entries = parts.at(2).toDouble();
    }
    state.counters["PeakMB"] = peak / 1e6;
    state.counters["RetainedMB"] = retained / 1e6;
    state.counters["FileMB"] = d.Size / 1e6;
    state.counters["PeakPerFile"] = peak / d.Size;
    state.counters["BytesPerEntry"] = retained / qMax(1.0, entries);
}

} // namespace

BENCHMARK(BM_LoadMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], ChildSwitch) == 0)
        return RunChild(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
