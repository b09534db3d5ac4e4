#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/start-cups.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
(cd build && ctest --output-on-failure -j "$(nproc)") 2>&1 | tee build/ctest.log

# A short run of every fuzz target, so that a regression in a reader shows here.
bash scripts/fuzz.sh 20

# The closing line counts the tests of the suite above.
summary=$(grep -E '[0-9]+ tests failed out of [0-9]+' build/ctest.log | tail -n 1)
failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
total=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/')
echo "tests: $((total - failed)) passed, $failed failed"
