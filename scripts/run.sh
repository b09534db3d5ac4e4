#!/usr/bin/env bash
# Installs what is missing, builds the app folder build/app and starts
# noteentry.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh run

# The build folder is shared with test.sh: the tests option is left as it is
# (a first configure builds tests only where GoogleTest is installed), and
# only the app folder is built, so that neither script undoes the other.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target tokki_app -j "$(nproc)"

if [ ! -x build/app/noteentry ]; then
  echo "run.sh: the app folder build/app is built, but this version has no noteentry program yet; nothing to start." >&2
  exit 1
fi
exec build/app/noteentry "$@"
