#!/usr/bin/env python3
"""The worst case's ratios against the kernel alone, all measured in one run.

Runs vesk_core_bench once over the benchmarks the ratios need, with repetitions in a
random interleaved order (the machine is shared and noisy), and prints the medians and
the ratios as the README's benchmark tables. Usage: bench/core/ratios.py [BENCH_BINARY]
"""
import json
import statistics
import subprocess
import sys

binary = sys.argv[1] if len(sys.argv) > 1 else "build/bench/core/vesk_core_bench"
modeCounts = list(range(8, 33, 4))
names = {
    "kernel/chosen": "kernel alone (the clone the engine uses)",
    "kernel/avx512": "kernel, AVX-512 clone",
    "kernel/avx2": "kernel, AVX2 clone",
    "kernel/baseline": "kernel, baseline (SSE2) clone",
    "worstCase/block:64": "worstCase, 64-sample blocks",
    "worstCase/block:16": "worstCase, 16-sample blocks",
    "worstCaseDry/block:64": "worstCase with SPACE and ECHO off, 64-sample blocks",
    "spaceReverb/SPRING": "SPRING alone",
    "tapeEcho/REVERSE": "REVERSE alone",
}
for m in modeCounts:
    names[f"kernelModes/chosen/modes:{m}"] = f"kernel alone, every body cut to {m} modes"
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
    if name in ns:
        print(f"| {label} | {ns[name]:.0f} | {factor(ns[name]):.0f} |")
print()
k = ns["kernel/chosen"]
ratios = [
    ("worstCase (64) / kernel", ns["worstCase/block:64"] / k, "1.5"),
    ("worstCase with SPACE and ECHO off / kernel", ns["worstCaseDry/block:64"] / k, "1.10"),
    ("SPRING / kernel", ns["spaceReverb/SPRING"] / k, "0.30"),
    ("REVERSE / kernel", ns["tapeEcho/REVERSE"] / k, "0.15"),
    ("worstCase (16) / worstCase (64)", ns["worstCase/block:16"] / ns["worstCase/block:64"], "1.20"),
    ("AVX-512 clone / AVX2 clone", ns["kernel/avx512"] / ns["kernel/avx2"], "0.75"),
    ("baseline clone / AVX2 clone", ns["kernel/baseline"] / ns["kernel/avx2"], "2.2"),
]
whole = ns["kernelModes/chosen/modes:32"]
for m in modeCounts[:-1]:
    # Bodies of 17 to 24 modes take three groups of eight; fewer modes never cost more.
    target = "0.80" if 17 <= m <= 24 else "1.0"
    ratios.append((f"kernel, {m} modes / 32 modes", ns[f"kernelModes/chosen/modes:{m}"] / whole, target))
print("| ratio | now | target |")
print("|---|---|---|")
for label, value, target in ratios:
    print(f"| {label} | {value:.2f} | at most {target} |")
