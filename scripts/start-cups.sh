#!/usr/bin/env bash
# Starts the CUPS scheduler if it is not running and makes sure the PDF
# printer of printer-driver-cups-pdf exists and is the default, so that the
# printing tests have a real printer to print to.
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi

if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  "${as_root[@]}" mkdir -p /run/cups
  "${as_root[@]}" cupsd
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.2
  done
fi
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  echo "start-cups.sh: the CUPS scheduler did not start" >&2
  exit 1
fi

if ! lpstat -v PDF >/dev/null 2>&1; then
  "${as_root[@]}" lpadmin -p PDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
fi
if ! lpstat -d 2>/dev/null | grep -q ': PDF$'; then
  "${as_root[@]}" lpadmin -d PDF
fi
