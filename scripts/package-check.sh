#!/usr/bin/env bash
# Tries the Debian package as a site meets it, in a clean Debian 12 root:
# installs the previous version's package, lets a user work with noteentry
# (a first start, a record and its general situation saved, then a run that
# ends while a record is being edited), upgrades to the package of this
# tree, and checks that every file of the user is byte for byte and mode for
# mode what it was, that the new programs start on them, and that remove and
# purge take the package away and leave the user's files alone.
#
#   sudo ./scripts/package-check.sh [--previous REF]
#
# REF is the git commit whose package is the previous version; by default
# the first commit of the main line with scripts/package.sh, the first
# package the project made. When its version is not lower than this tree's,
# it is packed as <its version>~git<date>.<commit>, so that apt sees an
# upgrade, and the summary says so.
#
# Needs root (debootstrap, chroot, mounts) and a Debian mirror
# (TOKKI_DEBIAN_MIRROR, default http://deb.debian.org/debian); takes minutes.
# Everything it makes is in build-package-check/: the clean root made once
# by debootstrap (cache/, kept between runs), the previous version's tree
# and package (previous-<commit>/, kept), and the root and logs of the last
# run (root/, made afresh from the cache each run). TOKKI_JOBS sets the builds' parallel jobs.
# Exits 1 when a check fails; the summary at the end names each check.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

previous=""
while [ $# -gt 0 ]; do
  case "$1" in
  --previous)
    previous=${2:?--previous needs a git commit}
    shift 2
    ;;
  *)
    echo "usage: package-check.sh [--previous REF]" >&2
    exit 2
    ;;
  esac
done

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    exec sudo --preserve-env=TOKKI_JOBS,TOKKI_DEBIAN_MIRROR,TOKKI_PACKAGE_MAINTAINER \
      bash "$0" ${previous:+--previous "$previous"}
  fi
  echo "package-check.sh: needs root (debootstrap, chroot) and there is no sudo" >&2
  exit 1
fi

bash scripts/setup.sh package

work=$top/build-package-check
mkdir -p "$work"
jobs=${TOKKI_JOBS:-$(nproc)}
mirror=${TOKKI_DEBIAN_MIRROR:-http://deb.debian.org/debian}

failures=()
summary=()
check() { # check NAME COMMAND...: runs the command, records the outcome
  local name=$1
  shift
  if "$@"; then
    summary+=("ok      $name")
  else
    summary+=("FAILED  $name")
    failures+=("$name")
  fi
}
note() { summary+=("        $*"); }
say() { printf '\n== %s\n' "$*"; }

# ---- the packages ---------------------------------------------------------

say "the package of this tree"
# Its last line is the package's path; the build's progress is left out.
current_deb=$(TOKKI_JOBS=$jobs bash scripts/package.sh | tail -n 1)
current_version=$(dpkg-deb -f "$current_deb" Version)
echo "$current_deb ($current_version)"

if [ -z "$previous" ]; then
  previous=$(git log --first-parent --diff-filter=A --format=%H -- scripts/package.sh | tail -n 1)
fi
prev_commit=$(git rev-parse --verify "$previous^{commit}")
prev_dir=$work/previous-${prev_commit:0:12}
say "the package of the previous version, commit ${prev_commit:0:12}"
if ! ls "$prev_dir"/package/*.deb >/dev/null 2>&1; then
  rm -rf "$prev_dir"
  mkdir -p "$prev_dir/src"
  git archive "$prev_commit" | tar -x -C "$prev_dir/src"
  prev_version=$(sed -n 's/^project(tokki VERSION \([^ )]*\).*/\1/p' "$prev_dir/src/CMakeLists.txt")
  if [ -z "$prev_version" ]; then
    echo "package-check.sh: no project version in $previous's CMakeLists.txt" >&2
    exit 1
  fi
  if ! dpkg --compare-versions "$prev_version" lt "$current_version"; then
    prev_version="$prev_version~git$(git log -1 --format=%cd --date=format:%Y%m%d "$prev_commit").${prev_commit:0:7}"
  fi
  maintainer=$(dpkg-deb -f "$current_deb" Maintainer)
  # Built as that version's own package.sh built it, without its tests.
  cmake -S "$prev_dir/src" -B "$prev_dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOKKI_BUILD_TESTS=OFF -DTOKKI_BUILD_BENCHMARKS=OFF \
    "-DTOKKI_PACKAGE_MAINTAINER=$maintainer" "-DCPACK_DEBIAN_PACKAGE_VERSION=$prev_version" \
    >"$prev_dir/configure.log" 2>&1 || {
    cat "$prev_dir/configure.log" >&2
    exit 1
  }
  cmake --build "$prev_dir/build" --target tokki_app -j "$jobs" >"$prev_dir/build.log" 2>&1 || {
    tail -n 40 "$prev_dir/build.log" >&2
    exit 1
  }
  cpack --config "$prev_dir/build/CPackConfig.cmake" -G DEB -B "$prev_dir/package" \
    >"$prev_dir/package.log" 2>&1 || {
    cat "$prev_dir/package.log" >&2
    exit 1
  }
  # The package is kept for the next runs; its build is not needed again.
  rm -rf "$prev_dir/build"
fi
previous_deb=$(ls "$prev_dir"/package/*.deb)
previous_version=$(dpkg-deb -f "$previous_deb" Version)
echo "$previous_deb ($previous_version)"

# ---- the clean root -------------------------------------------------------

cache=$work/cache/bookworm-minbase
if [ ! -d "$cache" ]; then
  say "a clean Debian 12 root (debootstrap --variant=minbase bookworm)"
  rm -rf "$cache.partial"
  mkdir -p "$work/cache"
  debootstrap --variant=minbase bookworm "$cache.partial" "$mirror" >"$work/cache/debootstrap.log" 2>&1 || {
    tail -n 20 "$work/cache/debootstrap.log" >&2
    exit 1
  }
  mv "$cache.partial" "$cache"
fi

root=$work/root
display=""
xvfb_pid=""
wm_pid=""
program_pid=""
cleanup() {
  for pid in "$program_pid" "$wm_pid" "$xvfb_pid"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  if mountpoint -q "$root/proc" 2>/dev/null; then umount "$root/proc"; fi
}
trap cleanup EXIT
cleanup
if grep -q -F " $root/" /proc/mounts; then
  echo "package-check.sh: something is still mounted in $root; unmount it first" >&2
  exit 1
fi
rm -rf "$root"
cp -a "$cache" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
# apt-get in the root, its output in apt.log and shown when it fails.
apt_in_root() {
  echo "apt-get $*" >>"$work/apt.log"
  if ! in_root apt-get -y -q "$@" >>"$work/apt.log" 2>&1; then
    tail -n 30 "$work/apt.log" >&2
    return 1
  fi
}

say "apt-get update in the root"
: >"$work/apt.log"
apt_in_root update || exit 1
mkdir -p "$root/tmp/debs"
cp "$previous_deb" "$current_deb" "$root/tmp/debs/"
chmod -R a+rX "$root/tmp/debs"
packages_clean=$(in_root dpkg-query -W | wc -l)

# ---- the previous version, and a user working with it ---------------------

say "installing $previous_version"
check "install $(basename "$previous_deb")" \
  apt_in_root install --no-install-recommends "/tmp/debs/$(basename "$previous_deb")"
packages_previous=$(in_root dpkg-query -W | wc -l)
note "$((packages_previous - packages_clean)) packages installed into a root of $packages_clean"

in_root useradd --create-home --shell /bin/sh surveyor
uid=$(in_root id -u surveyor)
gid=$(in_root id -g surveyor)
home=$root/home/surveyor
data=$home/.local/share/tokki
record=NinteiData/111112_0000000001.txt
install -d -o "$uid" -g "$gid" -m 0700 "$root/run/user/$uid"

# The display the user's programs show their windows on, outside the root
# (its clients reach it through the abstract socket, which a chroot does not
# hide), with openbox so that windows take the focus.
for n in $(seq 70 99); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=:$n
    break
  fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
DISPLAY=$display openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 1

# Runs a command as the user in the root; in a subshell only (a command
# substitution or a job), which it becomes.
# shellcheck disable=SC2016
as_user() {
  exec chroot --userspec="$uid:$gid" "$root" /usr/bin/env -i HOME=/home/surveyor USER=surveyor \
    LOGNAME=surveyor PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" \
    XDG_RUNTIME_DIR="/run/user/$uid" TOKKI_MESSAGES=stderr \
    /bin/sh -c 'cd "$HOME" && exec "$@"' sh "$@"
}
x() { DISPLAY=$display timeout 20 xdotool "$@"; }
# The first visible window whose title is exactly $1, waited for.
window() {
  local id
  for _ in $(seq "${2:-300}"); do
    id=$(x search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "package-check.sh: no window 「$1」" >&2
  return 1
}
activate() {
  x windowactivate --sync "$1" 2>/dev/null || x windowfocus --sync "$1"
  sleep 0.3
}
click() { # click WINDOW X Y, in the window's own coordinates
  x mousemove --window "$1" "$2" "$3" click 1
  sleep 0.5
}
typed() { x type --delay 30 "$1"; }
wait_file() {
  for _ in $(seq 100); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  echo "package-check.sh: $1 was not made" >&2
  return 1
}
running() { kill -0 "$program_pid" 2>/dev/null; }
wait_exit() {
  for _ in $(seq 200); do
    running || {
      wait "$program_pid" 2>/dev/null || true
      program_pid=""
      return 0
    }
    sleep 0.1
  done
  return 1
}
# Ends the program if a check left it running.
stop_noteentry() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null || true
    wait_exit || kill -KILL "$program_pid" 2>/dev/null || true
    program_pid=""
  fi
}
start_noteentry() { # start_noteentry LOG
  as_user tokki-noteentry >"$1" 2>&1 &
  program_pid=$!
}
log_in() { # types the password into the login window, waits for the main window
  local login
  login=$(window Login) || return 1
  activate "$login"
  sleep 1
  # Enter in the password field moves on to the button, Enter there presses it.
  typed tokki
  x key Return
  sleep 0.3
  x key Return
  main=$(window '認定調査票（特記事項入力）') || return 1
  activate "$main"
}

# The main window's controls, in its own coordinates.
new_record_button="68 21"
read_record_button="210 21"
save_and_end_button="376 20"
print_form_list="770 23"
insured_box="550 55"
general_situation_button="222 82"
general_situation_close_button="382 20"

first_run() {
  log_in || return 1
  # The insurer field has the focus at the first start.
  x key ctrl+a
  typed 111112
  x key Tab
  typed 0000000001
  # shellcheck disable=SC2086
  click "$main" $new_record_button
  typed '(1-1)upgrade check'
  x key Return
  typed '(4-12)second line'
  # The form of 星見市 has a general situation: the fourth print form.
  # shellcheck disable=SC2086
  click "$main" $print_form_list
  x key Down Down Down
  sleep 0.3
  # shellcheck disable=SC2086
  click "$main" $general_situation_button
  local situation
  situation=$(window '概況入力') || return 1
  activate "$situation"
  typed 'general situation of the upgrade check'
  # shellcheck disable=SC2086
  click "$situation" $general_situation_close_button
  wait_file "$data/NinteiData/Gaikyo/111112_0000000001.txt" || return 1
  activate "$main"
  # shellcheck disable=SC2086
  click "$main" $save_and_end_button
  wait_file "$data/$record" || return 1
  # Closing in the idle state writes control.ini.
  activate "$main"
  x key alt+F4
  wait_exit
}

# A run that ends while a record is being edited: the backup of the record
# and the typing not saved stay behind.
interrupted_run() {
  log_in || return 1
  # shellcheck disable=SC2086
  click "$main" $insured_box
  x key ctrl+a
  typed 0000000001
  # shellcheck disable=SC2086
  click "$main" $read_record_button
  x key ctrl+End Return
  typed '(2-1)typed, not saved'
  sleep 3
  kill -KILL "$program_pid"
  wait_exit
}

say "a user's first start with $previous_version, a record saved, a run ended while editing"
start_noteentry "$work/first-run.log"
check "first start of $previous_version: record and general situation saved, window closed" first_run
stop_noteentry
start_noteentry "$work/interrupted-run.log"
check "second start of $previous_version: record read, ended while editing" interrupted_run
stop_noteentry
echo "messages of the first start:"
cat "$work/first-run.log"

# Every file of the user's home: its md5, and the mode and owner of every
# file and folder.
user_files() {
  (cd "$home" && find . -type f -printf '%P\0' | sort -z | xargs -0 -r md5sum)
}
user_modes() {
  (cd "$home" && find . -mindepth 1 -printf '%M %U:%G %P\n' | sort -k3)
}
snapshot() { # snapshot NAME
  user_files >"$work/$1.md5"
  user_modes >"$work/$1.modes"
}
same_as() { # same_as NAME: the user's files are those of the snapshot NAME
  local ok=0
  diff -u "$work/$1.md5" <(user_files) || ok=1
  diff -u "$work/$1.modes" <(user_modes) || ok=1
  return $ok
}
# Every file of the snapshot NAME, or only the paths named after NAME, is
# still there with the same content and mode (the program may add files of
# its own).
kept_from() {
  local name=$1 missing
  shift
  missing=$(
    comm -23 <(sort "$work/$name.md5") <(user_files | sort)
    comm -23 <(sort "$work/$name.modes") <(user_modes | sort)
  )
  if [ $# -gt 0 ]; then
    missing=$(awk -v paths="$*" 'BEGIN { n = split(paths, p, " "); for (i = 1; i <= n; i++) want[p[i]] = 1 }
      $NF in want' <<<"$missing")
  fi
  if [ -n "$missing" ]; then
    echo "changed or gone since $name:"
    echo "$missing"
    return 1
  fi
}
# What the program added since the snapshot NAME.
added_since() {
  comm -13 <(sort "$work/$1.modes") <(user_modes | sort)
}
has_file() { [ -s "$data/$1" ]; }

snapshot before-upgrade
say "the user's files before the upgrade (md5)"
cat "$work/before-upgrade.md5"
echo
cat "$work/before-upgrade.modes"
check "the user has control.ini" has_file control.ini
check "the user has the record $record" has_file "$record"
check "the user has its general situation" has_file NinteiData/Gaikyo/111112_0000000001.txt
check "the user has Data/Reibun.txt" has_file Data/Reibun.txt

# ---- the upgrade ----------------------------------------------------------

say "upgrading to $current_version"
check "upgrade to $(basename "$current_deb")" \
  apt_in_root install --no-install-recommends "/tmp/debs/$(basename "$current_deb")"
# shellcheck disable=SC2016
installed_version() { in_root dpkg-query -W -f='${Version}' tokki; }
check "installed version is $current_version" test "$(installed_version)" = "$current_version"
packages_current=$(in_root dpkg-query -W | wc -l)
note "$((packages_current - packages_previous)) packages more with the upgrade"
check "the user's files after the upgrade are those before it (md5, modes)" same_as before-upgrade

say "$current_version starts"
version_output=$(as_user tokki-noteentry --version 2>&1) || true
echo "$version_output"
check "tokki-noteentry --version names $current_version" \
  grep -q -F "$current_version" <<<"$version_output"

print_programs_answer() {
  local name out ok=0
  for name in stdprint formprint-0404 formprint-0408 formprint-hoshimi formprint-tsukikage; do
    out=$(as_user "/usr/lib/tokki/$name" --version 2>&1) || ok=1
    echo "$out"
    grep -q -F "$current_version" <<<"$out" || ok=1
  done
  return $ok
}
check "the five print programs answer --version with $current_version" print_programs_answer

start_noteentry "$work/upgraded-run.log"
reaches_login() {
  window Login >/dev/null || return 1
  sleep 5
  running
}
check "first start of $current_version reaches the login and runs 5 s" reaches_login
check "nothing of the user's changed before the login" kept_from before-upgrade
echo "added by $current_version before the login:"
added_since before-upgrade
# The password of control.ini, written by the previous version, opens it.
logs_in() {
  log_in || return 1
  sleep 3
  running
}
check "the password the previous version stored opens the main window" logs_in
stop_noteentry
echo "messages of the upgraded start (questions answered いいえ):"
cat "$work/upgraded-run.log"
# The backups of the run that ended while editing were offered at the
# login, and the answer いいえ keeps the record as it is and drops them; the
# rest is the user's and stays as it was.
check "after the session the record, its general situation, Data/Reibun.txt and control.ini are as before" \
  kept_from before-upgrade ".local/share/tokki/$record" \
  .local/share/tokki/NinteiData/Gaikyo/111112_0000000001.txt \
  .local/share/tokki/Data/Reibun.txt .local/share/tokki/control.ini
snapshot after-start
echo "the user's files as $current_version left them after its session (< before the upgrade, > after):"
diff "$work/before-upgrade.modes" "$work/after-start.modes" || true
# Health data: what another local user could read or enter.
open_to_others=$(cd "$home" && find .local/share/tokki -perm /077 -printf '%M %p\n')
if [ -n "$open_to_others" ]; then
  echo "open to other users after the upgrade and a session of $current_version:"
  echo "$open_to_others"
  note "warning: $(wc -l <<<"$open_to_others") files and folders of the user's data are open to other users (listed above)"
fi

# ---- remove and purge -----------------------------------------------------

# What the system holds outside the user's home, the package's own files
# left out, to find what remove and purge leave behind.
system_files() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./run -o -path ./home \
    -o -path ./var/log -o -path ./var/cache -o -path ./var/lib/apt -o -path ./var/lib/dpkg \) \
    -prune -o -print | sed 's|^\.||' | sort)
}
in_root dpkg-query -L tokki | sort >"$work/package-paths"
comm -23 <(system_files) "$work/package-paths" >"$work/system-before-remove"
package_file_left() {
  local left=""
  while read -r path; do
    if [ -e "$root$path" ] && [ ! -d "$root$path" ]; then left+="$path"$'\n'; fi
  done <"$work/package-paths"
  for dir in /usr/lib/tokki /usr/share/tokki /usr/share/doc/tokki; do
    if [ -e "$root$dir" ]; then left+="$dir"$'\n'; fi
  done
  if [ -n "$left" ]; then
    echo "left of the package:"
    printf '%s' "$left"
    return 1
  fi
}
nothing_else_left() {
  local added
  added=$(comm -13 "$work/system-before-remove" <(comm -23 <(system_files) "$work/package-paths"))
  if [ -n "$added" ]; then
    echo "made outside the user's home and left:"
    echo "$added"
    return 1
  fi
}

say "apt-get remove tokki"
check "remove" apt_in_root remove tokki
check "no file of the package is left after remove" package_file_left
check "the user's files after remove are those before it (md5, modes)" same_as after-start
say "apt-get purge tokki"
# A package without configuration files is forgotten by dpkg at remove;
# purge then has nothing to do, and apt-get no longer knows the name.
purge_tokki() {
  if in_root dpkg-query -W tokki >/dev/null 2>&1; then
    apt_in_root purge tokki
  else
    echo "dpkg forgot tokki at remove (it has no configuration files): nothing to purge"
    in_root dpkg --purge tokki
  fi
}
check "purge" purge_tokki
# shellcheck disable=SC2016
purged() { ! in_root dpkg-query -W -f='${db:Status-Abbrev}' tokki 2>/dev/null | grep -q '^[ir]'; }
check "dpkg knows no trace of tokki after purge" purged
check "no file of the package is left after purge" package_file_left
check "nothing else is left outside the user's home" nothing_else_left
check "the user's files after purge are those before it (md5, modes)" same_as after-start

say "what is left after purge: the user's home"
user_modes
echo
user_files

say "summary: $previous_version -> $current_version (previous: commit ${prev_commit:0:12})"
printf '%s\n' "${summary[@]}"
if [ ${#failures[@]} -gt 0 ]; then
  echo "package-check.sh: ${#failures[@]} check(s) failed" >&2
  exit 1
fi
echo "package-check.sh: every check passed"
