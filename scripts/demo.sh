#!/usr/bin/env bash
# Installs, builds and runs the viewer once, headless and with the log on,
# in a private root below build/demo, then shows where everything went.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh" "$top/build"

bin="$top/build/bin"
root="$top/build/demo"
rm -rf "$root"
mkdir -p "$root"
printf '[debug]\noutlog=Yes\n' > "$bin/config.ini"
export ORVELLA_ROOT="$root"
echo "Starting $bin/Orvella (ORVELLA_ROOT=$root)"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u TMP -u TMPDIR "$bin/Orvella" || status=$?
echo "Orvella ended with exit code $status"
echo "option.ini:  $(ls "$bin/option.ini" 2>/dev/null || find "$root" -name option.ini)"
echo "work folder: $bin/work"
log="$root/state/Orvella.log"
echo "log:         $log"
[ -f "$log" ] && sed 's/^/  | /' "$log"
exit $status
