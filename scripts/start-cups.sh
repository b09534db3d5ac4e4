#!/usr/bin/env bash
# Starts the CUPS scheduler if it is not running and makes sure the tests'
# own queues exist, so that the printing tests have real printers to print
# to. The tests name these queues in their jobs; the machine's default
# printer is left as it is. Running it again changes nothing that is right.
#
#   tokki-test-pdf     a PDF printer (printer-driver-cups-pdf), no margins
#   tokki-test-ps      CUPS's Generic PostScript driver with its 12 pt
#                      margins; each job's PostScript is written to
#                      /var/spool/tokki-test-ps/<job id>.ps by our own backend
#   tokki-test-reject  refuses every job (cupsreject)
#   tokki-test-paused  takes jobs and holds them (cupsdisable)
set -euo pipefail

queue=tokki-test-pdf
ps_queue=tokki-test-ps
ps_folder=/var/spool/tokki-test-ps
reject_queue=tokki-test-reject
paused_queue=tokki-test-paused
generic_ps=drv:///sample.drv/generic.ppd
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "start-cups.sh: neither root nor sudo is available to start CUPS and add the queues;" \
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

# lpadmin warns that drivers are deprecated on every queue it makes with one.
add_queue() {
  "${as_root[@]}" lpadmin "$@" 2>&1 | grep -v 'drivers are deprecated' >&2 || true
}

# The backend runs as root (mode 0700) so that it can give each file to the
# user who printed; the folder is shared like /tmp.
backend_dir="$(cups-config --serverbin 2>/dev/null || echo /usr/lib/cups)/backend"
if ! cmp -s "$here/cups/tokki-test-file" "$backend_dir/tokki-test-file"; then
  "${as_root[@]}" install -m 0700 -o root -g root "$here/cups/tokki-test-file" \
    "$backend_dir/tokki-test-file"
fi
"${as_root[@]}" install -d -m 1777 "$ps_folder"
if ! lpstat -v "$ps_queue" 2>/dev/null | grep -q "tokki-test-file:$ps_folder"; then
  add_queue -p "$ps_queue" -v "tokki-test-file:$ps_folder" -m "$generic_ps" -o PageSize=A4 -E \
    -D "tokki test queue (Generic PostScript to files)"
fi

# Queues that never print anything: their device is /dev/null.
if ! lpstat -v "$reject_queue" >/dev/null 2>&1; then
  add_queue -p "$reject_queue" -v file:/dev/null -m "$generic_ps" -o PageSize=A4 -E \
    -D "tokki test queue (refuses jobs)"
fi
"${as_root[@]}" cupsreject -r "tokki test queue: refuses every job" "$reject_queue"
if ! lpstat -v "$paused_queue" >/dev/null 2>&1; then
  add_queue -p "$paused_queue" -v file:/dev/null -m "$generic_ps" -o PageSize=A4 -E \
    -D "tokki test queue (paused)"
fi
"${as_root[@]}" cupsaccept "$paused_queue"
"${as_root[@]}" cupsdisable -r "tokki test queue: paused" "$paused_queue"
