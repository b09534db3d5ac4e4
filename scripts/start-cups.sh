#!/usr/bin/env bash
# Starts the CUPS scheduler if it is not running and makes sure the tests'
# own PDF queue (printer-driver-cups-pdf) exists, so that the printing tests
# have a real printer to print to. The tests name this queue in their jobs;
# the machine's default printer is left as it is.
set -euo pipefail

queue=tokki-test-pdf

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "start-cups.sh: neither root nor sudo is available to start CUPS and add the queue $queue;" \
    "the printing tests will be skipped" >&2
  exit 1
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

if ! lpstat -v "$queue" 2>/dev/null | grep -q 'cups-pdf:/'; then
  "${as_root[@]}" lpadmin -p "$queue" -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
    -D "tokki test queue (PDF files)"
fi
