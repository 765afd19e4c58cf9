#!/usr/bin/env bash
# Installs, builds, installs the virtual printer and prints the sample
# document to it, in a private root below build/demo. The printer's port
# starts the viewer, which takes the job in; with a display it shows the
# pages, without one it says so and this script shows where they went.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh" "$top/build"

bin="$top/build/bin"
root="$top/build/demo"
stop_viewer() {
  pkill -TERM -f "^$bin/Orvella$" 2>/dev/null || true
  for _ in $(seq 50); do pgrep -f "^$bin/Orvella$" >/dev/null || break; sleep 0.1; done
}
stop_viewer
rm -rf "$root"
mkdir -p "$root"
export ORVELLA_ROOT="$root"
unset TMP TMPDIR
grep -q '^\[debug\]' "$bin/config.ini" 2>/dev/null || printf '[debug]\noutlog=Yes\n' >> "$bin/config.ini"

echo "== setup: installing the printer Orvella below $root"
"$bin/setup"
echo "== orvella-print: printing the sample document (4 pages)"
"$bin/orvella-print" --printer Orvella --title "Sample document" "$top"/build/sample/page-*.emf

log="$root/state/Orvella.log"
echo "== waiting for the viewer the port started"
for _ in $(seq 100); do
  grep -q 'm_nGlobalEMFFileNameArray.size() = [1-9]' "$log" 2>/dev/null && break
  sleep 0.1
done
echo "option.ini:  $(ls "$bin/option.ini" 2>/dev/null || find "$root" -name option.ini)"
echo "log:         $log"
echo "work folder: $bin/work"
ls -l "$bin/work" | sed 's/^/  /'
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: stopping the viewer (it deletes the job and its work files)."
  stop_viewer
  sed 's/^/  | /' "$log"
else
  echo "The viewer shows the pages; close its window to end it."
fi
