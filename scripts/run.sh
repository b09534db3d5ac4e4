#!/usr/bin/env bash
# Installs what is missing, builds the app folder and starts noteentry.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOKKI_BUILD_TESTS=OFF
cmake --build build -j "$(nproc)"

if [ ! -x build/app/noteentry ]; then
  echo "run.sh: the app folder build/app is built, but this version has no noteentry program yet; nothing to start." >&2
  exit 1
fi
exec build/app/noteentry "$@"
