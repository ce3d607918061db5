#!/usr/bin/env python3
"""Runs the conversion benchmark and prints each xostr time as a ratio to
its peers (ICU, iconv) from the same run: medians of interleaved
repetitions, so that the machine's noise falls on every converter alike.

    bench/ratios.py build/default/bench/xostr_conversion_bench [repetitions]
"""
import json
import subprocess
import sys

# The most xostr's time may be, as a share of ICU's, per conversion.
TARGETS = {"cp850_to_utf16": 0.67, "ascii_to_utf16": 0.5}
DEFAULT_TARGET = 1.0


def medians(binary, repetitions):
    out = subprocess.run(
        [binary, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
         "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true",
         "--benchmark_min_time=0.1"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("aggregate_name") != "median" or run.get("error_occurred"):
            continue
        conversion, converter = run["run_name"].split("/")
        times.setdefault(conversion, {})[converter] = run["real_time"]
    return times


def main():
    binary = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    times = medians(binary, repetitions)
    print("| Conversion | xostr µs | ICU µs | iconv µs | xostr ÷ ICU | xostr ÷ iconv | target |")
    print("|---|---|---|---|---|---|---|")
    missed = 0
    for conversion, t in times.items():
        if not {"xostr", "icu", "iconv"} <= t.keys():
            print(f"| {conversion} | (a converter failed its check) |")
            missed += 1
            continue
        ratio = t["xostr"] / t["icu"]
        target = TARGETS.get(conversion, DEFAULT_TARGET)
        verdict = "met" if ratio <= target else "missed"
        missed += verdict == "missed"
        print(f"| {conversion} | {t['xostr'] / 1000:.1f} | {t['icu'] / 1000:.1f} | "
              f"{t['iconv'] / 1000:.1f} | {ratio:.2f} | {t['xostr'] / t['iconv']:.2f} | "
              f"≤ {target} {verdict} |")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
