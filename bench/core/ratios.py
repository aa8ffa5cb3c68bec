#!/usr/bin/env python3
"""The worst case's ratios against the kernel alone, all measured in one run.

Runs vesk_core_bench once over the benchmarks the ratios need, with repetitions in a
random interleaved order (the machine is shared and noisy), and prints the medians and
the ratios as the README's benchmark table. Usage: bench/core/ratios.py [BENCH_BINARY]
"""
import json
import statistics
import subprocess
import sys

binary = sys.argv[1] if len(sys.argv) > 1 else "build/bench/core/vesk_core_bench"
names = {
    "kernel/chosen": "kernel alone (the clone the engine uses, AVX2 here)",
    "kernel/avx2": "kernel, AVX2 clone",
    "kernel/baseline": "kernel, baseline (SSE2) clone",
    "worstCase/block:64": "worstCase, 64-sample blocks",
    "worstCase/block:16": "worstCase, 16-sample blocks",
    "spaceReverb/SPRING": "SPRING alone",
    "tapeEcho/REVERSE": "REVERSE alone",
}
pattern = "^(" + "|".join(names) + ")$"
out = subprocess.run([binary, "--benchmark_filter=" + pattern, "--benchmark_repetitions=9",
                      "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.2",
                      "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
runs = {}
for b in json.loads(out)["benchmarks"]:
    if b.get("run_type") == "iteration":
        runs.setdefault(b["run_name"], []).append(b["ns_per_sample"] * 1e9)
ns = {name: statistics.median(values) for name, values in runs.items()}

def factor(n):
    return 1e9 / (n * 48000.0)

print("| measured | ns per sample | real-time factor |")
print("|---|---|---|")
for name, label in names.items():
    print(f"| {label} | {ns[name]:.0f} | {factor(ns[name]):.0f} |")
print()
k = ns["kernel/chosen"]
ratios = [
    ("worstCase (64) / kernel", ns["worstCase/block:64"] / k, "2.0", "2.8 to 3.4"),
    ("SPRING / kernel", ns["spaceReverb/SPRING"] / k, "0.45", "about 0.9"),
    ("REVERSE / kernel", ns["tapeEcho/REVERSE"] / k, "0.15", "about 0.35"),
    ("baseline clone / AVX2 clone", ns["kernel/baseline"] / ns["kernel/avx2"], "2.2", "3.7 to 3.9"),
    ("worstCase (16) / worstCase (64)", ns["worstCase/block:16"] / ns["worstCase/block:64"], "1.3", "1.5"),
]
print("| ratio | now | target | before |")
print("|---|---|---|---|")
for label, value, target, before in ratios:
    print(f"| {label} | {value:.2f} | at most {target} | {before} |")
