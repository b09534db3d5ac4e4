#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60).
# Fails on the first finding: a crash, a sanitizer report, a hang or a leak.
# Findings are kept in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

bash scripts/setup.sh test
configure=(-DCMAKE_CXX_COMPILER=clang++ -DTOKKI_FUZZ=ON -DTOKKI_BUILD_TESTS=OFF
  -DTOKKI_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${TOKKI_CI:-0}" = 1 ]; then
  configure+=(-DTOKKI_WARNINGS_AS_ERRORS=ON)
fi
cmake -S . -B build-fuzz -G Ninja "${configure[@]}" >/dev/null
# Only the fuzz targets and the libraries they link, not the programs.
cmake --build build-fuzz --target tokki_fuzzers -j "$(nproc)"

# Seeds: the real fixtures of the tests and the delivered Data files, not the
# notes and sources that sit beside them.
seeds=()
while IFS= read -r f; do
  case "$(basename "$f")" in
  CMakeLists.txt | README* | *.md | *.cpp | *.h | *.in) continue ;;
  esac
  seeds+=("$f")
done < <(find tests/data -type f; find data -maxdepth 1 -type f -name '*.txt')

mkdir -p build-fuzz/artifacts
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
for target in build-fuzz/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  cp -n "${seeds[@]}" "$corpus/"
  echo "fuzz.sh: $name for ${seconds}s"
  if ! "$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=8192 -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$name-" \
      > "build-fuzz/$name.log" 2>&1; then
    echo "fuzz.sh: $name found a fault; see build-fuzz/$name.log and build-fuzz/artifacts/" >&2
    tail -n 40 "build-fuzz/$name.log" >&2
    status=1
  else
    grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec' "build-fuzz/$name.log" | tr '\n' ' '
    echo
  fi
done
exit "$status"
