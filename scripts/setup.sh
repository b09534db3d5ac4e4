#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: packages already present are left alone, and apt is only
# asked when something is missing. Runs as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins
  libgl-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fontconfig
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils libqrencode-dev zbar-tools
  cups cups-client cups-bsd printer-driver-cups-pdf
  libsodium-dev qt6-translations-l10n
  clang libclang-rt-14-dev
)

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
