#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs
# every test, then the speed guard of the print programs (bench.sh) and a
# short run of every fuzz target. Whatever happens, it ends
# with the line "tests: N passed, N failed", and it exits non-zero when
# anything failed.
#   test.sh                  everything
#   test.sh CTEST-ARGS...    only the tests ctest picks with them (-R, -L, ...),
#                            without the speed guard and the fuzz run
#
# In CI (.ci/run sets TOKKI_CI=1) a compiler warning is an error and the
# kill-during-save test kills 200 times instead of 20.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
log=build/ctest.log
failures=()

finish() {
  local code=$?
  local summary failed total
  summary=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" 2>/dev/null | tail -n 1 || true)
  if [ -n "$summary" ]; then
    failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
    total=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/')
  else
    failed=0
    total=0
    [ "$code" -eq 0 ] || failures+=("no test ran")
  fi
  if [ ${#failures[@]} -gt 0 ]; then
    echo "test.sh: failed: $(
      IFS=';'
      echo "${failures[*]}"
    )" >&2
  fi
  echo "tests: $((total - failed)) passed, $failed failed"
}
trap finish EXIT

step_failed() {
  failures+=("$1")
}

mkdir -p build
rm -f "$log"

bash scripts/setup.sh test
if ! bash scripts/start-cups.sh; then
  echo "test.sh: CUPS is not ready; the printing tests will be skipped" >&2
fi

# Every C++ file of the tree as its .clang-format wants it.
if ! bash scripts/check-format.sh; then
  step_failed "unformatted files (run scripts/check-format.sh --fix)"
fi

configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOKKI_BUILD_TESTS=ON)
if [ "${TOKKI_CI:-0}" = 1 ]; then
  configure+=(-DTOKKI_WARNINGS_AS_ERRORS=ON)
  export TOKKI_KILLS="${TOKKI_KILLS:-200}"
fi
# The same build folder as run.sh, which leaves the tests option alone, so
# that neither undoes the other's build.
if ! cmake -S . -B build -G Ninja "${configure[@]}"; then
  step_failed "configure"
  exit 1
fi
if ! cmake --build build -j "$jobs"; then
  step_failed "build"
  exit 1
fi

if ! (cd build && ctest --output-on-failure --no-tests=error -j "$jobs" "$@") 2>&1 | tee "$log"; then
  step_failed "ctest"
fi

# Every print program's --pdf on the typical record against its floor, the
# same pages drawn by bare Qt, in instructions (callgrind: the same count on
# every run, so no retries): a coarse guard against a print program becoming
# slower, not the goal.
if [ $# -eq 0 ] && ! bash scripts/bench.sh --guard 1.3; then
  step_failed "speed guard (scripts/bench.sh)"
fi

# A short run of every fuzz target, so that a regression in a reader shows here.
if [ $# -eq 0 ] && ! bash scripts/fuzz.sh 20; then
  step_failed "fuzzing"
fi

[ ${#failures[@]} -eq 0 ]
