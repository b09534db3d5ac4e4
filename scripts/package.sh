#!/usr/bin/env bash
# Builds the Debian package of the system, checks it with lintian and prints
# its path.
# Installs what is missing (setup.sh run), builds the app folder in
# build-package/ with Debian's build flags (dpkg-buildflags: fortified
# functions, stack protector, read-only relocations, immediate binding),
# packs the install rules with CPack's DEB generator into build-package/
# and runs lintian on the package: an error or a warning fails the script.
#   sudo apt-get install ./build-package/tokki_*.deb   installs it
#   sudo apt-get remove tokki                         removes it
# Each user's data stay in ~/.local/share/tokki either way.
#
# The package's Maintainer is the deployment setting TOKKI_PACKAGE_MAINTAINER
# ("Name <address>"), from the environment or the CMake cache of
# build-package/; unset, it is your git identity (git config user.name and
# user.email).
# TOKKI_JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh run

# A folder of its own: the hardening flags belong to the package, and the
# development build of run.sh and test.sh keeps its own.
build=build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
settings=()
if [ -n "${TOKKI_PACKAGE_MAINTAINER:-}" ]; then
  settings+=("-DTOKKI_PACKAGE_MAINTAINER=$TOKKI_PACKAGE_MAINTAINER")
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOKKI_BUILD_TESTS=OFF -DTOKKI_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  "${settings[@]}" >/dev/null

maintainer=$(sed -n 's/^TOKKI_PACKAGE_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
if [ -z "$maintainer" ]; then
  echo "package.sh: the package needs a maintainer: set TOKKI_PACKAGE_MAINTAINER='Name <address>'" \
    "(or git config user.name and user.email) and run it again" >&2
  exit 1
fi

cmake --build "$build" --target tokki_app -j "${TOKKI_JOBS:-$(nproc)}"

out=$build/package
rm -f "$out"/*.deb
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$PWD/$out" >"$build/package.log" 2>&1; then
  cat "$build/package.log" >&2
  echo "package.sh: cpack failed" >&2
  exit 1
fi
deb=$(ls "$out"/*.deb)

# Every tag lintian knows, pedantic ones too, is shown; errors and warnings
# fail. The tags broken on purpose are overridden in the package itself
# (packaging/lintian-overrides), each with its reason.
if ! lintian -EI --pedantic --fail-on error,warning "$deb" >&2; then
  echo "package.sh: lintian found errors or warnings in $deb" >&2
  exit 1
fi
echo "$PWD/$deb"
