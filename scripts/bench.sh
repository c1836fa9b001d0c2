#!/usr/bin/env bash
# Builds the release preset and runs every benchmark. Each prints its figures beside a baseline
# measured in the same run (medians of repetitions, and their ratios); nothing asserts a time.
# Usage: scripts/bench.sh [members of the scale run, default 100000]
#        scripts/bench.sh windows [log lines, default 100000] [members of the scale run, default
#        100000]: the Windows window, cross-built as the release program is and run under Wine:
#        its log view, the local cost of a run's request and where it goes, the latency set-ups
#        and a long run at scale.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = windows ]; then
  lines="${2:-100000}"
  members="${3:-100000}"
  bash scripts/install-deps.sh
  bash scripts/install-deps-windows.sh
  SRO_OPENSSL_WIN_DIR="$(bash scripts/build-openssl-windows.sh | tail -n 1)"
  export SRO_OPENSSL_WIN_DIR
  # The release program's settings in a folder of its own, with the benchmarks and the local
  # registry of the tests added; and the registry as a Linux program, to serve from outside Wine.
  build=build/windows-bench
  cmake --preset windows-release -B "$build" -DSRO_BUILD_BENCH=ON -DBUILD_TESTING=ON
  cmake --build "$build" -j2 --target \
    win32_log_view_bench win32_crawl_throughput_bench win32_crawl_latency_bench \
    win32_crawl_scale_bench
  cmake --preset release
  cmake --build --preset release -j2 --target bench_registry_server
  echo "machine: $(nproc) cores,$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2), $(date -u), $(wine --version 2>/dev/null)"
  desktop() { tests/win32/wine-desktop.sh "$PWD/$build/wineprefix-window" "$build/bin/$1.exe" "${@:2}"; }
  desktop win32_log_view_bench "$lines"
  # A registry that keeps its connections, then one that closes every connection; each served
  # by the benchmark's own process under Wine, then from outside Wine.
  for mode in 1 2; do
    echo; desktop win32_crawl_throughput_bench 1000 3 "$mode"
    coproc registry { build/release/bench/crawl/bench_registry_server 1000 "$mode"; }
    read -r address <&"${registry[0]}"
    echo; desktop win32_crawl_throughput_bench 1000 3 "$mode" "$address"
    eval "exec ${registry[1]}>&-"
    wait "$registry_PID"
  done
  echo; desktop win32_crawl_latency_bench 200 25
  # The whole registry's scale, served from outside Wine as a real registry is.
  coproc registry { build/release/bench/crawl/bench_registry_server "$members" 1; }
  read -r address <&"${registry[0]}"
  echo; desktop win32_crawl_scale_bench "$members" "$address"
  eval "exec ${registry[1]}>&-"
  wait "$registry_PID"
  exit 0
fi

members="${1:-100000}"
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j2 --target \
  crawl_throughput_bench crawl_pacing_bench crawl_outage_bench crawl_latency_bench \
  crawl_scale_bench startup_bench \
  json_bench cookie_bench

export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
echo "machine: $(nproc) cores,$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2), $(date -u)"
bench=build/release/bench
echo; "$bench/crawl/crawl_throughput_bench" 2000 5
echo; "$bench/crawl/crawl_pacing_bench" 30 3
echo; "$bench/crawl/crawl_outage_bench" 5000 180 120
echo; "$bench/crawl/crawl_latency_bench" 200 25
echo; "$bench/crawl/crawl_scale_bench" "$members"
echo; "$bench/crawl/startup_bench" 9
echo; "$bench/json_bench"
echo; "$bench/cookie_bench"
