#!/usr/bin/env bash
# Starts a private X session with a Japanese input method running, as a
# surveyor's desktop has it, for the tests that type through it:
#   start-ime.sh ENGINE FOLDER
# ENGINE is ibus (ibus-daemon with mozc) or fcitx5 (fcitx5 with mozc). The
# session is Xvfb on a free display number, openbox, a D-Bus session bus and
# the input method daemon with mozc selected and on (hiragana). FOLDER holds
# the session's home, runtime folder and logs.
#
# mozc refuses to run as root: started as root, the script makes the user
# tokki-ime if it is missing and runs the whole session as that user (FOLDER
# is then given to it). Programs that type into the session must run as that
# user too: FOLDER/user names it (empty when the session runs as the caller).
#
# When the session is ready the script writes FOLDER/env (NAME=VALUE lines:
# the environment a program of the session needs) and prints "READY" on
# standard output; "FAILED reason" when it cannot start. It then stays in the
# foreground until it gets SIGTERM or SIGINT, and ends the whole session.
set -uo pipefail

engine="${1:-}"
folder="${2:-}"
case "$engine" in
ibus | fcitx5) ;;
*)
  echo "usage: start-ime.sh ibus|fcitx5 FOLDER" >&2
  exit 2
  ;;
esac
if [ -z "$folder" ]; then
  echo "usage: start-ime.sh ibus|fcitx5 FOLDER" >&2
  exit 2
fi
mkdir -p "$folder"
folder="$(cd "$folder" && pwd)"
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
ime_user=tokki-ime

fail() {
  echo "FAILED $*"
  exit 1
}

if [ "$(id -u)" -eq 0 ]; then
  if ! id "$ime_user" >/dev/null 2>&1; then
    useradd -m -s /bin/sh "$ime_user" >/dev/null 2>&1 || fail "cannot make the user $ime_user"
  fi
  # The X server's socket folder, which a normal user cannot make.
  mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
  # The session runs this script from its own folder: the user may not
  # reach the checkout it came from.
  cp "$self" "$folder/start-ime.sh" || fail "cannot copy the script into $folder"
  chown -R "$ime_user": "$folder"
  echo "$ime_user" >"$folder/user"
  chown "$ime_user": "$folder/user"
  uid="$(id -u "$ime_user")"
  gid="$(id -g "$ime_user")"
  # setpriv keeps this process (no shell in between), so that a signal to
  # it reaches the session's own script.
  exec setpriv --reuid="$uid" --regid="$gid" --init-groups \
    env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 TOKKI_IME_USER="$ime_user" \
    bash "$folder/start-ime.sh" "$engine" "$folder"
fi
[ -n "${TOKKI_IME_USER:-}" ] || : >"$folder/user"

for tool in Xvfb openbox dbus-daemon xdotool; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
done
if [ "$engine" = ibus ]; then
  command -v ibus-daemon >/dev/null 2>&1 || fail "ibus is not installed"
  [ -f /usr/share/ibus/component/mozc.xml ] || fail "ibus-mozc is not installed"
else
  command -v fcitx5 >/dev/null 2>&1 || fail "fcitx5 is not installed"
  [ -f /usr/share/fcitx5/addon/mozc.conf ] || fail "fcitx5-mozc is not installed"
fi

# A home of the session's own: mozc's and the daemon's settings are this
# session's alone, and nothing of the user's desktop is met or changed.
export HOME="$folder/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$folder/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$HOME" "$XDG_RUNTIME_DIR"
logs="$folder/logs"
mkdir -p "$logs"

# Every process of the session carries this mark in its environment, those
# that the daemons start on their own too (mozc_server leaves its parent):
# the session ends them all by it, and nothing else.
export TOKKI_IME_SESSION="$folder"
session_pids() {
  local f pid
  for f in /proc/[0-9]*/environ; do
    pid="${f#/proc/}"
    pid="${pid%/environ}"
    [ "$pid" = $$ ] && continue
    if tr '\0' '\n' <"$f" 2>/dev/null | grep -qxF "TOKKI_IME_SESSION=$folder"; then
      echo "$pid"
    fi
  done
}
finish() {
  trap - TERM INT EXIT
  local pid left
  # shellcheck disable=SC2046
  kill $(session_pids) 2>/dev/null
  for _ in $(seq 30); do
    left="$(session_pids)"
    [ -z "$left" ] && break
    sleep 0.1
  done
  for pid in $left; do
    kill -KILL "$pid" 2>/dev/null
  done
  exit 0
}
trap finish TERM INT EXIT

# The X server takes the first free display itself (-displayfd).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" \
  >"$logs/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$folder/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start (see $logs/xvfb.log)"
  sleep 0.1
done
[ -s "$folder/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(tr -d '\n ' <"$folder/display")"

DBUS_SESSION_BUS_ADDRESS="$(dbus-daemon --session --fork --print-address=1 2>"$logs/dbus.log")"
[ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "no D-Bus session bus (see $logs/dbus.log)"
export DBUS_SESSION_BUS_ADDRESS

openbox >"$logs/openbox.log" 2>&1 &

bus_has() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

if [ "$engine" = ibus ]; then
  # mozc on at the start of every input context: hiragana, not direct.
  mkdir -p "$XDG_CONFIG_HOME/mozc"
  cat >"$XDG_CONFIG_HOME/mozc/ibus_config.textproto" <<'EOF'
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
EOF
  ibus-daemon --replace --panel=disable --verbose >"$logs/ibus.log" 2>&1 &
  daemon=$!
  ready=""
  for _ in $(seq 150); do
    # (ibus 1.5.27 exits 1 here even when it did take the engine)
    ibus engine mozc-jp >/dev/null 2>&1
    if [ "$(ibus engine 2>/dev/null)" = mozc-jp ]; then
      ready=1
      break
    fi
    kill -0 "$daemon" 2>/dev/null || fail "ibus-daemon ended (see $logs/ibus.log)"
    sleep 0.2
  done
  [ -n "$ready" ] || fail "ibus did not take the engine mozc-jp (see $logs/ibus.log)"
  {
    echo "QT_IM_MODULE=ibus"
    echo "GTK_IM_MODULE=ibus"
    echo "XMODIFIERS=@im=ibus"
  } >"$folder/env.im"
else
  # One group with mozc, mozc on in every input context from the start.
  mkdir -p "$XDG_CONFIG_HOME/fcitx5"
  cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF
  cat >"$XDG_CONFIG_HOME/fcitx5/config" <<'EOF'
[Behavior]
ActiveByDefault=True
ShareInputState=No
ShowInputMethodInformation=False
EOF
  fcitx5 --replace --disable=wayland,waylandim,notificationitem,kimpanel \
    >"$logs/fcitx5.log" 2>&1 &
  daemon=$!
  ready=""
  for _ in $(seq 150); do
    if bus_has org.fcitx.Fcitx5; then
      ready=1
      break
    fi
    kill -0 "$daemon" 2>/dev/null || fail "fcitx5 ended (see $logs/fcitx5.log)"
    sleep 0.2
  done
  [ -n "$ready" ] || fail "fcitx5 did not come up on the session bus (see $logs/fcitx5.log)"
  {
    echo "QT_IM_MODULE=fcitx"
    echo "GTK_IM_MODULE=fcitx"
    echo "XMODIFIERS=@im=fcitx"
  } >"$folder/env.im"
fi

# The window manager is up once it owns the screen's selection.
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

{
  echo "DISPLAY=$DISPLAY"
  echo "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
  echo "HOME=$HOME"
  echo "XDG_CONFIG_HOME=$XDG_CONFIG_HOME"
  echo "XDG_DATA_HOME=$XDG_DATA_HOME"
  echo "XDG_CACHE_HOME=$XDG_CACHE_HOME"
  echo "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"
  cat "$folder/env.im"
} >"$folder/env.tmp"
mv "$folder/env.tmp" "$folder/env"
echo READY

while :; do
  sleep 1 &
  wait $!
done
