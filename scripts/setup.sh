#!/usr/bin/env bash
# Installs the Debian packages the project needs, in three sets:
#   setup.sh run    what building and running the programs needs (run.sh)
#   setup.sh test   that and what only the tests, benchmarks and fuzzing need
#                   (test.sh, fuzz.sh); the default
#   setup.sh package  the run set and what package-check.sh needs to try the
#                   package in a clean Debian root
# Idempotent: packages already present are left alone, and apt is only
# asked when something is missing. Runs as root or through sudo.
set -euo pipefail

set_name="${1:-test}"
case "$set_name" in
run | test | package) ;;
*)
  echo "setup.sh: unknown set '$set_name' (run, test or package)" >&2
  exit 2
  ;;
esac

# Compiler, build tools, Qt, fonts, libsodium, libcups (print jobs are handed
# to CUPS by the programs), libqrencode for the QR code
# that the 星見市 form makes at build time, rsvg-convert (librsvg2-bin) for
# the menu icon's sizes made from its SVG at build time, and what package.sh
# packs and checks with (dpkg-shlibdeps and dpkg-buildflags of dpkg-dev,
# file, lintian). IPAmj Mincho has the kanji beyond the
# IPA fonts (𠮷 and the like), so that the entry program can show the
# characters a file cannot hold instead of empty boxes.
run_packages=(
  build-essential cmake ninja-build pkg-config ccache dpkg-dev file
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins
  libgl-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-ipamj-mincho fontconfig
  libsodium-dev qt6-translations-l10n
  libqrencode-dev libcups2-dev
  librsvg2-bin lintian
)
# GoogleTest, Google Benchmark, clang for fuzzing, the format check, and the
# tools the tests read their results with: poppler (PDF), CUPS with its PDF
# printer and its Generic PostScript driver (cups-filters; ghostscript
# renders what that queue writes), tesseract (digit images), zbar (QR code),
# time for the peak memory in bench.sh, valgrind for its instruction counts
# (callgrind), and for the windows on a display of
# their own Xvfb, xdotool and xprop; desktop-file-validate checks the
# installed menu entry and appstreamcli (appstream) the software centre's
# description, and man (man-db) renders the manual pages.
# The input-method tests type Japanese as a surveyor does, in an X session
# of their own (scripts/start-ime.sh): openbox for focus and title bars, a
# D-Bus session bus, and ibus and fcitx5, each with mozc (fcitx5 needs its
# front end to reach Qt 6 programs).
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  poppler-utils
  cups cups-client cups-bsd printer-driver-cups-pdf cups-filters ghostscript
  tesseract-ocr zbar-tools
  time valgrind
  xvfb xdotool x11-utils desktop-file-utils appstream man-db
  openbox dbus-daemon dbus-bin util-linux
  ibus ibus-mozc fcitx5 fcitx5-mozc fcitx5-frontend-qt6
)

# package-check.sh makes a clean Debian root with debootstrap and drives the
# installed noteentry in it from outside, on a display of its own (Xvfb,
# with openbox to give the windows focus, xdotool to type and click).
package_packages=(
  debootstrap xvfb xdotool openbox
)

packages=("${run_packages[@]}")
case "$set_name" in
test) packages+=("${test_packages[@]}") ;;
package) packages+=("${package_packages[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# Under fcitx5 Qt 6 needs its own front end to type Japanese.
if command -v fcitx5 >/dev/null 2>&1 &&
  ! dpkg-query -W -f='${Status}' fcitx5-frontend-qt6 2>/dev/null | grep -q 'install ok installed'; then
  missing+=(fcitx5-frontend-qt6)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup.sh: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "setup.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
