#!/bin/sh
# with-keyring.sh COMMAND...: runs COMMAND on a private session bus beside a
# Secret Service (gnome-keyring) whose login keyring is new, empty and unlocked.
set -e
if [ -z "$QUILL_KEYRING_BUS" ]; then
  QUILL_KEYRING_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
folder=$(mktemp -d)
mkdir -m 700 -p "$folder/data/keyrings" "$folder/runtime"
export XDG_DATA_HOME="$folder/data" XDG_RUNTIME_DIR="$folder/runtime"
# An unencrypted default keyring: nothing asks for a password to create or open it.
printf '[keyring]\ndisplay-name=login\nctime=0\nmtime=0\nlock-on-idle=false\nlock-after=false\n' \
  >"$folder/data/keyrings/login.keyring"
printf 'login' >"$folder/data/keyrings/default"
gnome-keyring-daemon --start --foreground --components=secrets >/dev/null 2>&1 &
daemon=$!
trap 'kill $daemon; wait $daemon; rm -rf "$folder"' EXIT
# Wait until the daemon owns the Secret Service name on the bus.
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
  string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; do
  tries=$((tries + 1))
  [ $tries -lt 100 ] || { echo "no Secret Service came up" >&2; exit 1; }
  sleep 0.1
done
"$@"
