#!/usr/bin/env python3
"""The worst case's ratios against the kernel alone, all measured in one run.

Runs vesk_core_bench once over the benchmarks the ratios need, with repetitions in a
random interleaved order (the machine is shared and noisy), then vesk_processor_bench's
kit with controllers at 64-sample blocks, whose every repetition times processBlock and
the engine alone block by block in turn, and prints the medians and the ratios as the
README's benchmark tables. Usage:
  bench/core/ratios.py [CORE_BENCH_BINARY [PROCESSOR_BENCH_BINARY]] [--processor-only]
The processor's benchmark is looked for beside the core's, in ../processor.
"""
import json
import os
import statistics
import subprocess
import sys

arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
processorOnly = "--processor-only" in sys.argv[1:]
binary = arguments[0] if arguments else "build/bench/core/vesk_core_bench"
processorBinary = (arguments[1] if len(arguments) > 1 else
                   os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(binary))), "processor",
                                "vesk_processor_bench"))


def processorRows():
    """processBlock against Engine::process alone on one scene: each repetition's own
    ratio, both timed in the same blocks, so the median of the ratios is the figure."""
    out = subprocess.run([processorBinary, "--benchmark_filter=^kitWithControllers/block:64",
                          "--benchmark_repetitions=9", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    reps = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    processor = statistics.median(b["processor_ns_per_sample"] for b in reps)
    engine = statistics.median(b["engine_ns_per_sample"] for b in reps)
    ratio = statistics.median(b["processor_ns_per_sample"] / b["engine_ns_per_sample"] for b in reps)
    measured = [("processBlock, kit with controllers, 64-sample blocks", processor),
                ("Engine::process alone, the same blocks", engine)]
    return measured, ("processBlock / engine alone, 64-sample blocks", ratio, "1.03", 3)


if processorOnly:
    measured, (label, value, target, places) = processorRows()
    print("| measured | ns per sample |")
    print("|---|---|")
    for name, n in measured:
        print(f"| {name} | {n:.1f} |")
    print()
    print("| ratio | now | target |")
    print("|---|---|---|")
    print(f"| {label} | {value:.{places}f} | at most {target} |")
    sys.exit(0)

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

processorMeasured, processorRatio = processorRows()

print("| measured | ns per sample | real-time factor |")
print("|---|---|---|")
for name, label in names.items():
    if name in ns:
        print(f"| {label} | {ns[name]:.0f} | {factor(ns[name]):.0f} |")
for label, n in processorMeasured:
    print(f"| {label} | {n:.0f} | {factor(n):.0f} |")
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
ratios = [(label, value, target, 2) for label, value, target in ratios] + [processorRatio]
print("| ratio | now | target |")
print("|---|---|---|")
for label, value, target, places in ratios:
    print(f"| {label} | {value:.{places}f} | at most {target} |")
