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
    "Notiz mit Tabelle 10 x 5 000 zeigen": ("BM_ShowNote", "BM_NoteBaseline", 1.5),
}

# Figure name -> (benchmark, counter, counter it is measured against, target ratio)
MEMORY = {
    "Spitzenspeicher beim Laden (100 000 Einträge)": ("BM_LoadMemory", "PeakMB", "FileMB", 4.0),
}

with open(sys.argv[1]) as f:
    benchmarks = json.load(f)["benchmarks"]
results = {b["name"]: b["real_time"] for b in benchmarks}
counters = {b["name"].split("/")[0]: b for b in benchmarks}

for figure, (measured, baseline, target) in PAIRS.items():
    if measured in results and baseline in results:
        ratio = results[measured] / results[baseline]
        verdict = "ok" if ratio <= target else "ZU LANGSAM"
        print(f"{figure}: {results[measured]:.1f} ms gegen {results[baseline]:.1f} ms = {ratio:.2f}x "
              f"(Ziel <= {target:.0f}x) {verdict}")

for figure, (bench, measured, baseline, target) in MEMORY.items():
    b = counters.get(bench)
    if b and measured in b and baseline in b and b[baseline]:
        ratio = b[measured] / b[baseline]
        verdict = "ok" if ratio <= target else "ZU VIEL"
        print(f"{figure}: {b[measured]:.1f} MB über dem Start gegen {b[baseline]:.1f} MB Datei = {ratio:.2f}x "
              f"(Ziel <= {target:.0f}x) {verdict}")
