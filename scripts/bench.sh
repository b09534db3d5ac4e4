#!/usr/bin/env bash
# Measures every print program's --pdf against its floor: a bare Qt program
# that draws the program's own pages again (the same texts, lines of
# characters at the same places, rules, rectangles and images, in the same
# fonts) into a 600 dpi PDF, one QPainter call an item (build/bench/pdf_floor,
# from what build/bench/record_pages records of the program's drawing). The
# floor is checked to draw what the program draws: the two PDFs have the
# same text (pdftotext) and the same page count, or the bench fails.
#
# On a typical record (about 2,500 characters) and a huge one (70 notes of
# 2,000 characters), the table gives:
#  - instructions of the program and of its floor, counted by callgrind
#    (deterministic: the figure does not move with the machine's load), and
#    their ratio;
#  - wall times in pairs, floor then program, again and again, so that a
#    machine getting slower or faster during the run moves both: the median
#    of the pair-by-pair ratios;
#  - the peak memory of the huge record, and how quickly the preview shows
#    its first page and turns a page (--preview-timing, offscreen).
#
#   bench.sh [--pairs N] [--build DIR]
#   bench.sh --guard RATIO [--build DIR]
#
#   --pairs N       pairs a cell (default 5)
#   --guard RATIO   only the typical record's instructions: exit 1 when a
#                   program takes more than RATIO times its floor (a coarse
#                   guard against a regression, used by test.sh)
#   --build DIR     the build folder (default build)
#
# Needs the programs in DIR/app and the benchmarks in DIR/bench (Google
# Benchmark installed), valgrind and poppler-utils; builds what is missing.
# The programs run from a copy of the app folder, so that control.ini and the
# data folder start as delivered, with a runtime folder of their own for the
# single-instance lock.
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

for tool in valgrind pdftotext pdfinfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "bench.sh: $tool is missing (scripts/setup.sh test installs it)" >&2
    exit 2
  fi
done
if [ -z "$guard" ] && [ ! -x /usr/bin/time ]; then
  echo "bench.sh: /usr/bin/time is missing (the Debian package 'time'; scripts/setup.sh test)" >&2
  exit 2
fi
# The print programs, as the build registered every form (a line each).
if [ ! -f "$build/bench/programs.txt" ]; then
  echo "bench.sh: $build/bench/programs.txt is missing: configure $build with Google Benchmark" >&2
  exit 2
fi
mapfile -t programs <"$build/bench/programs.txt"
if ! cmake --build "$build" --target "${programs[@]}" tokki_data record_pages pdf_floor \
  layout_bench >/dev/null; then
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
recorder="$build/bench/record_pages"
floor="$build/bench/pdf_floor"
token=$("$build/bench/layout_bench" --launch-token)
records=(typical)
[ -n "$guard" ] || records=(typical huge)
for record in "${records[@]}"; do
  "$build/bench/layout_bench" --write-record "$record" "$work/$record.txt"
done

# The commands of one program on one record: program_cmd, the program's
# --pdf, and floor_cmd, the floor drawing its recorded pages.
commands() {
  program_cmd=("$work/app/$1" "$work/$2.txt" "$token" --pdf "$work/program.pdf")
  floor_cmd=("$floor" "$work/$1-$2.contents" "$work/floor.pdf")
}

# Records the program's pages for the floor and checks that the floor's PDF
# has the program's text and page count. The runs also leave the caches of
# fontconfig and of the file system warm for the counts that follow.
record_and_check() {
  local program=$1 record=$2 a b
  commands "$program" "$record"
  if ! "$recorder" "$program" "$work/app" "$work/$record.txt" "$work/$program-$record.contents" \
    >"$work/out" 2>&1 || ! "${program_cmd[@]}" >>"$work/out" 2>&1 ||
    ! "${floor_cmd[@]}" >>"$work/out" 2>&1; then
    echo "bench.sh: $program on the $record record: a run failed" >&2
    cat "$work/out" >&2
    return 1
  fi
  a=$(pdfinfo "$work/program.pdf" | awk '/^Pages:/ { print $2 }')
  b=$(pdfinfo "$work/floor.pdf" | awk '/^Pages:/ { print $2 }')
  if [ "$a" != "$b" ]; then
    echo "bench.sh: $program on the $record record: $a pages, its floor $b" >&2
    return 1
  fi
  pdftotext "$work/program.pdf" "$work/program.txt"
  pdftotext "$work/floor.pdf" "$work/floor.txt"
  if ! cmp -s "$work/program.txt" "$work/floor.txt"; then
    echo "bench.sh: $program on the $record record: the floor's PDF has other text" >&2
    diff "$work/program.txt" "$work/floor.txt" | head -n 20 >&2
    return 1
  fi
}

# The instructions of one command, as callgrind counts them.
instructions() {
  if ! valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    --log-file="$work/callgrind.log" "$@" >"$work/out" 2>&1; then
    echo "bench.sh: failed under callgrind: $*" >&2
    cat "$work/out" "$work/callgrind.log" >&2
    return 1
  fi
  awk '/Collected :/ { print $NF }' "$work/callgrind.log" | tail -n 1
}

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

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
millions() { awk -v n="$1" 'BEGIN { printf "%.1f", n / 1e6 }'; }

# Counts one program and its floor on one record; sets count_program,
# count_floor and count_ratio.
count() {
  commands "$1" "$2"
  count_program=$(instructions "${program_cmd[@]}")
  count_floor=$(instructions "${floor_cmd[@]}")
  count_ratio=$(ratio "$count_program" "$count_floor")
}

# Runs the pairs of one program on one record; sets cell_ratio and cell_peak
# (MB, the program's).
measure() {
  local i a b
  local -a ratios=() peaks=()
  commands "$1" "$2"
  for ((i = 0; i < pairs; i++)); do
    a=$(run_once "${floor_cmd[@]}")
    b=$(run_once "${program_cmd[@]}")
    peaks+=("${b#* }")
    ratios+=("$(awk -v a="${a% *}" -v b="${b% *}" 'BEGIN { printf "%.4f", b / a }')")
  done
  cell_ratio=$(printf '%s\n' "${ratios[@]}" | median | awk '{ printf "%.2f", $1 }')
  cell_peak=$(printf '%s\n' "${peaks[@]}" | median | awk '{ printf "%.1f", $1 / 1024 }')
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

over=()
if [ -n "$guard" ]; then
  echo "bench: --pdf of each program against its floor, typical record, instructions (callgrind)"
  printf '| %-19s | %10s | %10s | %7s |\n' program "program M" "floor M" "× floor"
  printf '|%s|%s|%s|%s|\n' --------------------- ------------ ------------ ---------
  for program in "${programs[@]}"; do
    record_and_check "$program" typical
    count "$program" typical
    printf '| %-19s | %10s | %10s | %7s |\n' "$program" "$(millions "$count_program")" \
      "$(millions "$count_floor")" "$count_ratio"
    if awk -v r="$count_ratio" -v g="$guard" 'BEGIN { exit !(r > g) }'; then
      over+=("$program (${count_ratio}×)")
    fi
  done
  if [ ${#over[@]} -gt 0 ]; then
    echo "bench.sh: more than ${guard}× the floor's instructions on the typical record: ${over[*]}" >&2
    exit 1
  fi
  exit 0
fi

echo "bench: --pdf of each program against its floor; instructions by callgrind (M), wall time"
echo "as the median of $pairs pair-by-pair ratios; peak memory and preview times as medians"
printf '| %-19s | %9s | %8s | %6s | %9s | %8s | %6s | %6s | %6s | %7s | %7s | %7s |\n' \
  program "typical M" "floor M" "×" "huge M" "floor M" "×" "typ s×" "huge s×" "peak MB" \
  "first s" "next ms"
printf '|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n' --------------------- ----------- ---------- \
  -------- ----------- ---------- -------- -------- --------- --------- --------- ---------
for program in "${programs[@]}"; do
  for record in typical huge; do
    record_and_check "$program" "$record"
    count "$program" "$record"
    declare "${record}_program=$(millions "$count_program")" \
      "${record}_floor=$(millions "$count_floor")" "${record}_ratio=$count_ratio"
    measure "$program" "$record"
    declare "${record}_wall=$cell_ratio" "${record}_peak=$cell_peak"
  done
  preview "$program"
  # shellcheck disable=SC2154
  printf '| %-19s | %9s | %8s | %6s | %9s | %8s | %6s | %6s | %6s | %7s | %7.3f | %7.1f |\n' \
    "$program" "$typical_program" "$typical_floor" "$typical_ratio" "$huge_program" \
    "$huge_floor" "$huge_ratio" "$typical_wall" "$huge_wall" "$huge_peak" "$preview_first" \
    "$preview_next"
done
