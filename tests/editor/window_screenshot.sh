#!/usr/bin/env bash
# Opens the Standalone plug-in on a virtual X display, photographs the screen and checks that the
# window shows the editor as the editor draws itself. The plug-in reads the build's asset archive
# from a private folder (HUSHLON_ASSET_ROOT), never an installed one; settings go to a private HOME.
# Leaves window-screenshot.png and window-editor.png in the output folder.
#
#   window_screenshot.sh STANDALONE WINDOW_CHECK ASSETS.vqa OUTPUT_FOLDER
set -euo pipefail

app=$1 checker=$2 archive=$3 output=$4

for tool in xvfb-run xwd; do
    command -v "$tool" > /dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
[ -f "$archive" ] || { echo "no asset archive at $archive"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

appdata="$work/root/Application Support/Ormwick/Hushlon/appdata"
mkdir -p "$appdata" "$work/home" "$output"
cp "$archive" "$appdata/Assets.vqa"

export HUSHLON_ASSET_ROOT="$work/root"
export HOME="$work/home"

# Inside the display: start the window, photograph the screen until the editor shows (at most
# 30 seconds), then close it.
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    app=$1 checker=$2 work=$3 output=$4
    "$app" > "$work/app.log" 2>&1 &
    pid=$!
    shown=0
    for _ in $(seq 1 60); do
        sleep 0.5
        kill -0 "$pid" 2> /dev/null || break
        xwd -root -silent > "$work/screen.xwd" || continue
        if "$checker" --screenshot "$work/screen.xwd" --output "$output" --quiet > /dev/null; then
            shown=1
            break
        fi
    done
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    [ -s "$work/screen.xwd" ] || { echo "no screenshot was taken"; cat "$work/app.log"; exit 1; }
    # Once more with the figures, leaving the pictures behind either way.
    "$checker" --screenshot "$work/screen.xwd" --output "$output" || { cat "$work/app.log"; exit 1; }
    [ "$shown" = 1 ]
' _ "$app" "$checker" "$work" "$output"
