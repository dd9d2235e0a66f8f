"""Prints each benchmark as a ratio to its baseline (BM_XList beside BM_XBaseline)."""
import json
import sys

# Figure name -> (measured, baseline, target ratio)
PAIRS = {
    "Liste laden (100 000 Einträge)": ("BM_LoadList", "BM_LoadBaseline", 3.0),
    "Liste schreiben": ("BM_WriteList", "BM_WriteBaseline", 3.0),
    "100 000 Geschwister sortieren": ("BM_SortSiblings", "BM_SortBaseline", 4.0),
    "Ordner mit 10 000 Dateien füllen": ("BM_FillDirectory", "BM_FillBaseline", 3.0),
    "Filter über 100 000 Einträge": ("BM_FilterTree", "BM_FilterBaseline", 3.0),
}

with open(sys.argv[1]) as f:
    results = {b["name"]: b["real_time"] for b in json.load(f)["benchmarks"]}

for figure, (measured, baseline, target) in PAIRS.items():
    if measured in results and baseline in results:
        ratio = results[measured] / results[baseline]
        verdict = "ok" if ratio <= target else "ZU LANGSAM"
        print(f"{figure}: {results[measured]:.1f} ms gegen {results[baseline]:.1f} ms = {ratio:.2f}x "
              f"(Ziel <= {target:.0f}x) {verdict}")
