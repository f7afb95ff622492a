#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program's window under Wine, as an official meets it: it comes up
# showing the meet, and a click on "O" in the first row is in the meet file at once.
# Runs inside an X server of its own (xvfb-run); WINEPREFIX says which Wine.
#
#   scripts/windows-window-test.sh WINE EXE MEET_AS_WINDOWS_PATH DATA_DIR RECORD [SCREENSHOT]
#
# Marks are saved to the day's meet in the data directory DATA_DIR; RECORD is how
# the first row's line there must end after the click.
#
# Prints one line per check; exits non-zero at the first that fails.
set -uo pipefail

wine=$1
exe=$2
meet_windows=$3
saved=$4/$(date +%F).meet
expected_record=$5
screenshot=${6:-}

"$wine" "$exe" "$meet_windows" &
program=$!
stop() {
    kill "$program" 2>/dev/null
    "${wine%64}server64" -k 2>/dev/null
}
fail() { echo "window test FAILED: $*"; stop; exit 1; }

window=""
for _ in $(seq 60); do
    window=$(xdotool search --name "Vaultrix" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 1
done
[ -n "$window" ] || fail "no window within 60 s"
sleep 3 # the first picture is painted
shot=$(mktemp --suffix=.png)
import -window root "$shot" || fail "no picture of the screen"
[ -n "$screenshot" ] && cp "$shot" "$screenshot"
echo "window test: the window came up"

# Where to click: the "O" column is the tallest run of its green on the screen;
# its first row is at the top of that run. The mark itself is drawn in black, so
# the run is measured where no letter breaks it.
read -r width height < <(identify -format '%w %h' "$shot")
read -r x y < <(convert "$shot" -depth 8 rgb:- | python3 -c '
import sys
width, height = int(sys.argv[1]), int(sys.argv[2])
pixels = sys.stdin.buffer.read()
def green(x, y):
    r, g, b = pixels[3 * (y * width + x):3 * (y * width + x) + 3]
    return r < 40 and g > 215 and b < 40
best = (0, 0, 0)
for x in range(width):
    run = 0
    for y in range(height):
        run = run + 1 if green(x, y) else 0
        if run > best[0]:
            best = (run, x, y - run + 1)
run, x, top = best
print(x, top + 5 if run > 30 else -1)
' "$width" "$height")
rm -f "$shot"
[ "${y:--1}" -ge 0 ] || fail "no \"O\" column on the screen"

first_row() { head -1 "$saved" 2>/dev/null | tr -d '\r'; }
before=$(first_row)
xdotool mousemove "$x" "$y" click 1 || fail "xdotool could not click"
# At once: the file is written before the click's handling ends. A second gives
# Wine and the X server time to deliver the click itself.
for _ in $(seq 10); do
    [ "$(first_row)" != "$before" ] && break
    sleep 0.1
done
[[ "$(first_row)" == *"$expected_record" ]] ||
    fail "after a click on O at $x,$y the first row in $saved is \"$(first_row)\", not ending in \"$expected_record\""
echo "window test: a click on O was in the meet file at once (\"$(first_row)\")"
stop
exit 0
