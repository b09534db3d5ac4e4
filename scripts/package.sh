#!/usr/bin/env bash
# Builds the Debian package of the system and prints its path.
# Installs what is missing (setup.sh run), builds the app folder in build/
# (shared with run.sh and test.sh, as run.sh configures it) and packs the
# install rules with CPack's DEB generator into build/package/.
#   sudo apt-get install ./build/package/tokki_*.deb   installs it
#   sudo apt-get remove tokki                         removes it
# Each user's data stay in ~/.local/share/tokki either way.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh run

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tokki_app -j "$(nproc)"

out=build/package
rm -f "$out"/*.deb
if ! cpack --config build/CPackConfig.cmake -G DEB -B "$PWD/$out" >build/package.log 2>&1; then
  cat build/package.log >&2
  echo "package.sh: cpack failed" >&2
  exit 1
fi
deb=$(ls "$out"/*.deb)
echo "$PWD/$deb"
