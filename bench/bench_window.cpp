// The main window on big generated lists, offscreen: starting until shown, "*" then "Alle anderen
// Zweige schließen", typing a search, and opening a big folder while the big tree is open. Each
// beside a plain baseline in the same run: the empty start of the same window, a plain
// QTreeView over a QStandardItemModel of the same shape, and the core filter on the same tree.
#include "BenchListGen.h"
#include "BenchTree.h"

#include "entries/ListFile.h"
#include "main/Tfrmkor.h"
#include "search/SearchToolbar.h"
#include "services/PlatformServices.h"
#include "settings/KorSystemPar.h"
#include "tree/TreeFilter.h"
#include "tree/TreeModel.h"
#include "util/TextFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString SearchText = QStringLiteral("Dokument 42");
constexpr int DirectoryFiles = 10000;
constexpr int DirectoryEntries = 3; // one fresh directory entry per iteration

QString FileInDir(const QTemporaryDir& dir, const QString& relative, const QByteArray& bytes = "x") {
    const QString p = dir.filePath(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return p;
}

// A portable installation: the program file beside "System/" and one list the user may write.
// `perGroup` 0 gives the empty start (only the user's own list).
class TInstallation {
public:
    explicit TInstallation(int perGroup, bool withDirectory = false) {
        Put(QStringLiteral("kor"), "#!/bin/sh\n");
        Put(QStringLiteral("System/Hilfe/kor.html"), "<html></html>");
        Put(QStringLiteral("System/Bilder/korlogo.bmp"));
        Put(QStringLiteral("System/Texte/Update.rtf"), "{\\rtf1 x}");
        for (const QString& icon : TkorSystemPar::RequiredIconFiles())
            Put(QStringLiteral("System/Dateien/") + icon);
        QStringList rights;
        QDir().mkpath(Dir() + QStringLiteral("User/Listen"));
        if (perGroup > 0) {
            rights << QStringLiteral("Gross=Schreiben");
            TextFile::WriteLines(Dir() + QStringLiteral("User/Listen/Std-Gross.Liste"),
                                 GenerateList(perGroup), nullptr);
        }
        if (withDirectory) {
            rights << QStringLiteral("Ordner=Schreiben");
            const QString folder = FDir.filePath(QStringLiteral("Daten"));
            QDir().mkpath(folder);
            for (int i = 0; i < DirectoryFiles; ++i)
                QFile(folder + QStringLiteral("/datei_%1.txt").arg(i)).open(QIODevice::WriteOnly);
            QStringList lines{QStringLiteral("*EndEntry")};
            for (int i = 0; i < DirectoryEntries; ++i)
                lines << QStringLiteral("KurzInfo=Daten %1").arg(i) << QStringLiteral("Art     =201")
                      << QStringLiteral("Pfad    =") + folder << QStringLiteral("FileFilt=0100")
                      << QStringLiteral("*EndEntry");
            TextFile::WriteLines(Dir() + QStringLiteral("User/Listen/Std-Ordner.Liste"), lines, nullptr);
        }
        const QString text = QStringLiteral("[@Default]\r\n") + rights.join(QStringLiteral("\r\n")) +
                             QStringLiteral("\r\n[\\administrative Rechte]\r\n\\") +
                             TLinuxPlatform().LoginName() + QStringLiteral("=1\r\n");
        Put(QStringLiteral("User/Ini/Rechte.INI"), text.toUtf8());
    }
    QString Dir() const { return FDir.path() + QStringLiteral("/kor/"); }
    QString Exe() const { return Dir() + QStringLiteral("kor"); }

private:
    void Put(const QString& relative, const QByteArray& bytes = "x") const {
        FileInDir(FDir, QStringLiteral("kor/") + relative, bytes);
    }
    QTemporaryDir FDir;
};

// Lets queued work run, then lays out and paints the tree as the screen would.
void Settle(Tfrmkor& window) {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    window.TreeView()->viewport()->repaint();
}

std::unique_ptr<Tfrmkor> StartWindow(const TInstallation& inst) {
    auto window = std::make_unique<Tfrmkor>(inst.Exe());
    window->show();
    Settle(*window);
    return window;
}

TTreeNode* TopLevel(Tfrmkor& window, const QString& label) {
    TNodeTree& t = window.StdTree().Tree();
    for (int i = 0; i < t.TopLevelCount(); ++i)
        if (t.TopLevel(i)->Text() == label)
            return t.TopLevel(i);
    return nullptr;
}

// "*" on the node's row.
void ExpandAllBelow(Tfrmkor& window, TTreeNode* node) {
    QTreeView* view = window.TreeView();
    view->setCurrentIndex(window.Model()->IndexOf(node));
    QTest::keyClick(view, Qt::Key_Asterisk);
    Settle(window);
}

// ---- start until shown ----

void StartUntilShown(benchmark::State& state, int perGroup) {
    const TInstallation inst(perGroup);
    for (auto _ : state) {
        auto window = StartWindow(inst);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void BM_WindowStart(benchmark::State& state) {
    StartUntilShown(state, int(state.range(0)));
}

void BM_WindowStartBaseline(benchmark::State& state) {
    StartUntilShown(state, 0);
}

// ---- "*" then "Alle anderen Zweige schließen" ----

void BM_ExpandCloseOthers(benchmark::State& state) {
    const TInstallation inst(int(state.range(0)));
    auto window = StartWindow(inst);
    TTreeNode* root = TopLevel(*window, QStringLiteral("Gross"));
    if (!root) {
        state.SkipWithError("Liste Gross fehlt");
        return;
    }
    for (auto _ : state) {
        ExpandAllBelow(*window, root);
        window->SearchToolbar()->btnCloseOther->trigger();
        Settle(*window);
    }
    state.counters["Knoten"] = window->StdTree().Tree().Count();
}

// The same shape in a QStandardItemModel: expandAll, then collapseAll and open the root again.
void BM_ExpandCloseBaseline(benchmark::State& state) {
    const int perGroup = int(state.range(0));
    QStandardItemModel model;
    auto* root = new QStandardItem(QStringLiteral("Gross"));
    model.appendRow(root);
    for (int a = 0; a < 10; ++a) {
        auto* ga = new QStandardItem(QStringLiteral("Bereich %1").arg(a));
        root->appendRow(ga);
        for (int b = 0; b < 10; ++b) {
            auto* gb = new QStandardItem(QStringLiteral("Projekt %1").arg(b));
            ga->appendRow(gb);
            for (int c = 0; c < 10; ++c) {
                auto* gc = new QStandardItem(QStringLiteral("Ordner %1").arg(c));
                gb->appendRow(gc);
                QList<QStandardItem*> leaves;
                for (int d = 0; d < perGroup; ++d)
                    leaves << new QStandardItem(QStringLiteral("Dokument %1 Größe").arg(d));
                gc->appendRows(leaves);
            }
        }
    }
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setHeaderHidden(true);
    view.setModel(&model);
    view.resize(600, 500);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        view.expandAll();
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        view.collapseAll();
        view.expand(model.index(0, 0));
        QCoreApplication::processEvents();
        view.viewport()->repaint();
    }
}

// ---- a search while typing ----

// The longest time the event loop did not come round, measured by a short periodic timer.
class TStallProbe {
public:
    TStallProbe() {
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.setInterval(2);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            FLongest = std::max(FLongest, FClock.nsecsElapsed());
            FClock.restart();
        });
        FClock.start();
        FTimer.start();
    }
    double LongestSeconds() const { return std::max(FLongest, FClock.nsecsElapsed()) / 1e9; }

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLongest = 0;
};

// Types the search text into a fresh window (one key every 80 ms) and waits for the filter;
// the figure is the longest stall of the event loop from the first key on.
void BM_FilterTypingStall(benchmark::State& state) {
    const TInstallation inst(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = StartWindow(inst);
        TSearchToolbar* bar = window->SearchToolbar();
        QLineEdit* edit = bar->cbSearch->lineEdit();
        state.ResumeTiming();
        QEventLoop loop;
        TStallProbe probe;
        int typed = 0;
        for (int i = 0; i < SearchText.size(); ++i)
            QTimer::singleShot(80 * i, edit, [edit, i, &typed] {
                QTest::keyClick(edit, SearchText.at(i).toLatin1());
                ++typed;
            });
        // The filter may run in between (500 ms after the first key of a burst); after its run
        // with the whole text and its own handler, let the view lay out and paint, then stop.
        QObject::connect(bar->FilterTimer, &QTimer::timeout, &loop, [&] {
            if (typed < SearchText.size())
                return;
            QTimer::singleShot(50, &loop, [&] {
                window->TreeView()->viewport()->repaint();
                loop.quit();
            });
        });
        loop.exec();
        state.SetIterationTime(probe.LongestSeconds());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

// The filter run in the window (notes read once before), until the tree is painted.
void BM_WindowFilter(benchmark::State& state) {
    const TInstallation inst(int(state.range(0)));
    auto window = StartWindow(inst);
    TTreeFilter& filter = window->TreeFilter();
    filter.ApplySearch(SearchText);
    Settle(*window);
    for (auto _ : state) {
        state.PauseTiming();
        filter.btnClearSearchClick();
        Settle(*window);
        state.ResumeTiming();
        filter.cbSearchChange(SearchText);
        filter.FilterTimerTimer();
        Settle(*window);
    }
}

class TNoAssociations final : public IAssociationLookup {
public:
    QString GetAssociatedProgram(const QString&, QString&, QString&) const override { return {}; }
};

// The core filter on the same tree, read from the same list without a window.
void BM_FilterCore(benchmark::State& state) {
    const TInstallation inst(int(state.range(0)));
    TBenchTree ctx;
    TNoAssociations associations;
    TListFile lists(ctx.Tree, associations);
    lists.ReadListFile(inst.Dir() + QStringLiteral("User/Listen/"), QStringLiteral("Std-Gross.Liste"),
                       QStringLiteral("Gross"), true);
    TTreeFilter filter(ctx.Tree);
    filter.ApplySearch(SearchText);
    for (auto _ : state) {
        state.PauseTiming();
        filter.btnClearSearchClick();
        state.ResumeTiming();
        filter.ApplySearch(SearchText);
    }
}

// Reading the same list in the core, without a window: the part of the start that is not the
// window's.
void BM_LoadCore(benchmark::State& state) {
    const TInstallation inst(int(state.range(0)));
    TNoAssociations associations;
    for (auto _ : state) {
        TBenchTree ctx;
        TListFile lists(ctx.Tree, associations);
        lists.ReadListFile(inst.Dir() + QStringLiteral("User/Listen/"), QStringLiteral("Std-Gross.Liste"),
                           QStringLiteral("Gross"), true);
        state.PauseTiming();
        ctx.Tree.Tree().Clear();
        state.ResumeTiming();
    }
}

// ---- opening a folder of 10 000 files ----

void OpenDirectory(benchmark::State& state, int perGroup) {
    const TInstallation inst(perGroup, true);
    auto window = StartWindow(inst);
    if (TTreeNode* big = TopLevel(*window, QStringLiteral("Gross")))
        ExpandAllBelow(*window, big);
    TTreeNode* list = TopLevel(*window, QStringLiteral("Ordner"));
    if (!list) {
        state.SkipWithError("Liste Ordner fehlt");
        return;
    }
    QTreeView* view = window->TreeView();
    view->expand(window->Model()->IndexOf(list));
    Settle(*window);
    int next = 0;
    for (auto _ : state) {
        if (next == list->ChildCount())
            state.SkipWithError("zu wenige Ordnereinträge");
        TTreeNode* dir = list->Child(next++);
        view->expand(window->Model()->IndexOf(dir));
        Settle(*window);
        if (dir->ChildCount() != DirectoryFiles)
            state.SkipWithError("Ordner nicht gefüllt");
    }
}

void BM_OpenDirectory(benchmark::State& state) {
    OpenDirectory(state, int(state.range(0)));
}

void BM_OpenDirectoryBaseline(benchmark::State& state) {
    OpenDirectory(state, 0);
}

} // namespace

BENCHMARK(BM_WindowStart)->Arg(9)->Arg(99)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowStartBaseline)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandCloseOthers)->Arg(9)->Arg(99)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandCloseBaseline)->Arg(9)->Arg(99)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterTypingStall)
    ->Arg(9)
    ->Arg(99)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFilter)->Arg(9)->Arg(99)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterCore)->Arg(9)->Arg(99)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCore)->Arg(9)->Arg(99)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDirectory)->Arg(99)->Iterations(DirectoryEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDirectoryBaseline)->Iterations(DirectoryEntries)->Unit(benchmark::kMillisecond);

// Offscreen, with home and desktop folders of its own: nothing touches the real desktop.
int main(int argc, char** argv) {
    QTemporaryDir home;
    const auto set = [&](const char* var, const QString& sub) {
        const QString p = home.filePath(sub);
        QDir().mkpath(p);
        qputenv(var, QFile::encodeName(p));
    };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    set("HOME", QStringLiteral("home"));
    set("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    set("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    set("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    set("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    set("XDG_CONFIG_DIRS", QStringLiteral("etc/xdg"));
    set("XDG_DATA_DIRS", QStringLiteral("usr/share"));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
