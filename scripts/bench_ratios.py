"""Prints each benchmark as a ratio to its baseline (BM_XList beside BM_XBaseline), and each
memory figure as a ratio to the size it is measured against (counters of one benchmark)."""
import json
import sys

# Figure name -> (measured, baseline, target ratio)
PAIRS = {
    "Liste laden (100 000 Einträge)": ("BM_LoadList", "BM_LoadBaseline", 3.0),
    "Liste schreiben": ("BM_WriteList", "BM_WriteBaseline", 2.0),
    "100 000 Geschwister sortieren": ("BM_SortSiblings", "BM_SortBaseline", 4.0),
    "Ordner mit 10 000 Dateien füllen": ("BM_FillDirectory", "BM_FillBaseline", 3.0),
    "Filter über 100 000 Einträge": ("BM_FilterTree", "BM_FilterBaseline", 3.0),
    "Fenster zeigen (10 000 Einträge)": ("BM_WindowStart/9/iterations:3", "BM_WindowStartBaseline/iterations:5", 3.0),
    "Fenster zeigen (100 000 Einträge)": ("BM_WindowStart/99/iterations:3", "BM_WindowStartBaseline/iterations:5", 3.0),
    "Fenster zeigen (100 000 Einträge) gegen Laden im Kern": ("BM_WindowStart/99/iterations:3",
                                                           "BM_LoadCore/99/iterations:3", None),
    "\"*\", dann andere Zweige schließen (10 000)": ("BM_ExpandCloseOthers/9/iterations:2",
                                                    "BM_ExpandCloseBaseline/9/iterations:2", 3.0),
    "\"*\", dann andere Zweige schließen (100 000)": ("BM_ExpandCloseOthers/99/iterations:2",
                                                     "BM_ExpandCloseBaseline/99/iterations:2", 3.0),
    "Filter im Fenster (10 000)": ("BM_WindowFilter/9/iterations:3", "BM_FilterCore/9/iterations:3", 2.0),
    "Filter im Fenster (100 000)": ("BM_WindowFilter/99/iterations:3", "BM_FilterCore/99/iterations:3", 2.0),
    "Längster Halt beim Tippen (10 000)": ("BM_FilterTypingStall/9/iterations:2/manual_time",
                                           "BM_FilterCore/9/iterations:3", None),
    "Längster Halt beim Tippen (100 000)": ("BM_FilterTypingStall/99/iterations:2/manual_time",
                                            "BM_FilterCore/99/iterations:3", None),
    "Ordner mit 10 000 Dateien öffnen, 100 000 Einträge offen": ("BM_OpenDirectory/99/iterations:3",
                                                                 "BM_OpenDirectoryBaseline/iterations:3", None),
    "Notiz mit Tabelle 10 x 5 000 zeigen": ("BM_ShowNote", "BM_NoteBaseline", 1.5),
    "Zwei Fassungen mit je 100 Änderungen zusammenführen (100 000 Einträge) gegen Laden": (
        "BM_MergeList/iterations:5", "BM_MergeLoad/iterations:5", 3.0),
    "Prüfen vor dem Speichern, unverändert (100 000 Einträge) gegen Laden": (
        "BM_CheckUnchanged", "BM_MergeLoad/iterations:5", None),
}

# Figures with a limit in milliseconds besides (or instead of) a ratio.
LIMITS_MS = {
    "Längster Halt beim Tippen (10 000)": 100.0,
    "Längster Halt beim Tippen (100 000)": 100.0,
}

# Figure name -> (benchmark, counter, counter it is measured against, target ratio)
MEMORY = {
    "Spitzenspeicher beim Laden (100 000 Einträge)": ("BM_LoadMemory", "PeakMB", "FileMB", 4.0),
}

with open(sys.argv[1]) as f:
    benchmarks = json.load(f)["benchmarks"]
# Every time in milliseconds, whatever unit a benchmark reports in.
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
results = {b["name"]: b["real_time"] * TO_MS.get(b.get("time_unit", "ms"), 1.0) for b in benchmarks}


def ms(value):
    return f"{value:.1f}" if value >= 1 else f"{value:.3f}"


counters = {b["name"].split("/")[0]: b for b in benchmarks}

for figure, (measured, baseline, target) in PAIRS.items():
    if measured in results and baseline in results:
        ratio = results[measured] / results[baseline]
        line = f"{figure}: {ms(results[measured])} ms gegen {ms(results[baseline])} ms = {ratio:.2f}x" if ratio >= 0.01 else f"{figure}: {ms(results[measured])} ms gegen {ms(results[baseline])} ms = {ratio:.1e}x"
        verdicts = []
        if target is not None:
            line += f" (Ziel <= {target:.0f}x)"
            verdicts.append(ratio <= target)
        if figure in LIMITS_MS:
            line += f" (Ziel <= {LIMITS_MS[figure]:.0f} ms)"
            verdicts.append(results[measured] <= LIMITS_MS[figure])
        if verdicts:
            line += " ok" if all(verdicts) else " ZU LANGSAM"
        print(line)

for figure, (bench, measured, baseline, target) in MEMORY.items():
    b = counters.get(bench)
    if b and measured in b and baseline in b and b[baseline]:
        ratio = b[measured] / b[baseline]
        verdict = "ok" if ratio <= target else "ZU VIEL"
        print(f"{figure}: {b[measured]:.1f} MB über dem Start gegen {b[baseline]:.1f} MB Datei = {ratio:.2f}x "
              f"(Ziel <= {target:.0f}x) {verdict}")
