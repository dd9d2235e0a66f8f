// Showing a note that holds a table of 10 x 5 000 cells (about 1 MB of RTF) in the note
// editor, beside Qt building the same table in a QTextDocument directly.
#include "entries/StdEntry.h"
#include "notes/NoteBinding.h"
#include "notes/RtfReader.h"
#include "notes/RtfTextDocument.h"
#include "notes/StdMemo.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int Columns = 10;
constexpr int Rows = 5000;

QString CellText(int row, int column) {
    return QString::number(row * Columns + column);
}

// The note's lines as the list file stores them: compact RTF as a rich-edit control writes a
// table, one line per row.
QStringList TableNote() {
    QStringList lines{QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20")};
    QString edges = QStringLiteral("\\trowd");
    for (int c = 1; c <= Columns; ++c)
        edges += QStringLiteral("\\cellx%1").arg(c * 1000);
    for (int r = 0; r < Rows; ++r) {
        QString line = edges + QStringLiteral("\\pard\\intbl ");
        for (int c = 0; c < Columns; ++c)
            line += CellText(r, c) + QStringLiteral("\\cell ");
        lines << line + QStringLiteral("\\row");
    }
    lines << QStringLiteral("\\pard\\par}");
    return lines;
}

// The note editor as the window has it, shown at a usual size.
struct TEditor {
    TStdMemo Memo;
    TEditor() {
        Memo.resize(800, 300);
        Memo.show();
        QApplication::processEvents();
    }
};

void BM_ShowNote(benchmark::State& state) {
    TStdEntry entry(nullptr, nullptr, nullptr);
    entry.SetArt(artNotiz);
    entry.SetLines(TableNote());
    state.counters["RtfMB"] = entry.NoteText().size() / 1e6;
    TEditor editor;
    for (auto _ : state) {
        LoadNote(entry, editor.Memo, false);
        // What the window does next before it can react again.
        QApplication::processEvents();
        state.PauseTiming();
        editor.Memo.Clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// The parts of showing, for reference: reading the RTF, and filling a document that no
// editor shows.
void BM_ReadNote(benchmark::State& state) {
    const QString text = TableNote().join(QStringLiteral("\r\n"));
    for (auto _ : state)
        benchmark::DoNotOptimize(TRtfReader::Read(text).Blocks.size());
}

void BM_FillDocument(benchmark::State& state) {
    const TRtfDocument doc = TRtfReader::Read(TableNote().join(QStringLiteral("\r\n")));
    for (auto _ : state) {
        QTextDocument text;
        RtfTextDocument::Fill(text, doc);
        benchmark::DoNotOptimize(text.characterCount());
    }
}

void BM_NoteBaseline(benchmark::State& state) {
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextTable* table = cursor.insertTable(Rows, Columns);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c)
                table->cellAt(r, c).firstCursorPosition().insertText(CellText(r, c));
        benchmark::DoNotOptimize(doc.characterCount());
    }
}

} // namespace

BENCHMARK(BM_ShowNote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteBaseline)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
