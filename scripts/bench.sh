#!/usr/bin/env bash
# Times every print program's --pdf against the yardstick, a bare Qt program
# that draws the same characters with one text call a line into an A4 PDF
# (build/bench/pdf_baseline), on a huge record (70 notes of 2,000
# characters) and a typical one (about 2,500 characters). The two run in
# pairs, yardstick then program, again and again, so that a machine getting
# slower or faster during the run moves both; the table gives the medians of
# the times and of the pair-by-pair ratios, the peak memory of the huge
# record, and how quickly each program's preview shows its first page and
# turns a page (--preview-timing, on the offscreen platform).
#
#   bench.sh [--pairs N] [--guard RATIO] [--build DIR]
#
#   --pairs N       pairs a cell (default 5)
#   --guard RATIO   exit 1 when a program takes more than RATIO times the
#                   yardstick on the huge record (a coarse guard against a
#                   regression, used by test.sh; not the goal)
#   --build DIR     the build folder (default build)
#
# Needs the programs in DIR/app and the benchmarks in DIR/bench (Google
# Benchmark installed); builds what is missing. The programs run from a copy
# of the app folder, so that control.ini and the data folder start as
# delivered, with a runtime folder of their own for the single-instance lock.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C

pairs=5
guard=
build=build
while [ $# -gt 0 ]; do
  case "$1" in
  --pairs)
    pairs="$2"
    shift 2
    ;;
  --guard)
    guard="$2"
    shift 2
    ;;
  --build)
    build="$2"
    shift 2
    ;;
  *)
    echo "bench.sh: unknown argument '$1'" >&2
    exit 2
    ;;
  esac
done

if [ ! -x /usr/bin/time ]; then
  echo "bench.sh: /usr/bin/time is missing (the Debian package 'time'; scripts/setup.sh test)" >&2
  exit 2
fi
# The print programs, as the build registered every form (a line each).
if [ ! -f "$build/bench/programs.txt" ]; then
  echo "bench.sh: $build/bench/programs.txt is missing: configure $build with Google Benchmark" >&2
  exit 2
fi
mapfile -t programs <"$build/bench/programs.txt"
if ! cmake --build "$build" --target "${programs[@]}" tokki_data pdf_baseline layout_bench >/dev/null; then
  echo "bench.sh: building the programs and benchmarks in $build failed" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/app" "$work/app"
rm -f "$work/app/control.ini"
rm -rf "$work/app/NinteiData"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=offscreen
yardstick="$build/bench/pdf_baseline"
token=$("$build/bench/layout_bench" --launch-token)
for record in huge typical; do
  "$build/bench/layout_bench" --write-record "$record" "$work/$record.txt"
done

# One run: "seconds peak-kB" on standard output; the command's own output
# is kept in $work/out.
run_once() {
  local start end
  start=$EPOCHREALTIME
  if ! /usr/bin/time -f %M -o "$work/peak" "$@" >"$work/out" 2>&1; then
    echo "bench.sh: failed: $*" >&2
    cat "$work/out" >&2
    return 1
  fi
  end=$EPOCHREALTIME
  echo "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }') $(tail -n 1 "$work/peak")"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan"; exit }
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Runs the pairs of one program on one record; sets cell_time, cell_ratio,
# cell_peak (MB) and the yardstick's yard_time and yard_peak.
measure() {
  local program=$1 record=$2 i a b
  local -a times=() ratios=() peaks=() yard_times=() yard_peaks=()
  for ((i = 0; i < pairs; i++)); do
    a=$(run_once "$yardstick" "$work/$record.txt" "$work/yardstick.pdf")
    b=$(run_once "$work/app/$program" "$work/$record.txt" "$token" --pdf "$work/program.pdf")
    yard_times+=("${a% *}")
    yard_peaks+=("${a#* }")
    times+=("${b% *}")
    peaks+=("${b#* }")
    ratios+=("$(awk -v a="${a% *}" -v b="${b% *}" 'BEGIN { printf "%.4f", b / a }')")
  done
  cell_time=$(printf '%s\n' "${times[@]}" | median)
  cell_ratio=$(printf '%s\n' "${ratios[@]}" | median)
  cell_peak=$(printf '%s\n' "${peaks[@]}" | median | awk '{ printf "%.1f", $1 / 1024 }')
  yard_time=$(printf '%s\n' "${yard_times[@]}" | median)
  yard_peak=$(printf '%s\n' "${yard_peaks[@]}" | median | awk '{ printf "%.1f", $1 / 1024 }')
}

# The preview of the typical record: medians of the first page's time from
# the start and of a turn of the page.
preview() {
  local program=$1 i
  local -a first=() next=()
  for ((i = 0; i < pairs; i++)); do
    run_once "$work/app/$program" "$work/typical.txt" "$token" --preview-timing >/dev/null
    local line
    line=$(grep '^preview ' "$work/out" | tail -n 1 || true)
    if [ -z "$line" ]; then
      echo "bench.sh: $program --preview-timing printed no timing" >&2
      cat "$work/out" >&2
      return 1
    fi
    first+=("$(echo "$line" | sed -E 's/.*first-page-s=([0-9.]+).*/\1/')")
    next+=("$(echo "$line" | sed -E 's/.*next-page-ms=([0-9.]+).*/\1/')")
  done
  preview_first=$(printf '%s\n' "${first[@]}" | median)
  preview_next=$(printf '%s\n' "${next[@]}" | median)
}

echo "bench: --pdf of each program against the yardstick (one text call a line), $pairs pairs a cell, medians"
printf '| %-19s | %8s | %6s | %11s | %6s | %12s | %13s | %12s |\n' \
  program "huge s" "× yard" "typical s" "× yard" "peak MB huge" "first page s" "next page ms"
printf '|%s|%s|%s|%s|%s|%s|%s|%s|\n' --------------------- ---------- -------- ------------- \
  -------- -------------- --------------- --------------
over=()
rows=()
yard_huge=()
yard_typical=()
yard_peak_huge=()
for program in "${programs[@]}"; do
  measure "$program" huge
  huge_time=$cell_time huge_ratio=$cell_ratio huge_peak=$cell_peak
  yard_huge+=("$yard_time")
  yard_peak_huge+=("$yard_peak")
  measure "$program" typical
  yard_typical+=("$yard_time")
  preview "$program"
  rows+=("$(printf '| %-19s | %8.3f | %6.2f | %11.3f | %6.2f | %12s | %13.3f | %12.1f |' \
    "$program" "$huge_time" "$huge_ratio" "$cell_time" "$cell_ratio" "$huge_peak" \
    "$preview_first" "$preview_next")")
  echo "${rows[-1]}"
  if [ -n "$guard" ] && awk -v r="$huge_ratio" -v g="$guard" 'BEGIN { exit !(r > g) }'; then
    over+=("$program ($huge_ratio×)")
  fi
done
printf '| %-19s | %8.3f | %6.2f | %11.3f | %6.2f | %12s | %13s | %12s |\n' yardstick \
  "$(printf '%s\n' "${yard_huge[@]}" | median)" 1 \
  "$(printf '%s\n' "${yard_typical[@]}" | median)" 1 \
  "$(printf '%s\n' "${yard_peak_huge[@]}" | median)" - -

if [ ${#over[@]} -gt 0 ]; then
  echo "bench.sh: more than ${guard}× the yardstick on the huge record: ${over[*]}" >&2
  exit 1
fi
