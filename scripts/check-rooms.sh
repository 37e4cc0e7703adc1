#!/usr/bin/env bash
# Lists the include arrows between the rooms of src/ and fails on one that points up or
# sideways: a room may include only rooms below it. From the floor up: platform; shell; view and
# book; sync; reader, the reading window; safe_reading and text_manager, which serve it; tools;
# app, which assembles a run and which nothing includes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/../src"
rank() {
    case "$1" in
    platform) echo 0 ;;
    shell) echo 1 ;;
    view | book) echo 2 ;;
    sync) echo 3 ;;
    reader) echo 4 ;;
    safe_reading | text_manager) echo 5 ;;
    tools) echo 6 ;;
    app) echo 7 ;;
    *) echo "" ;; # a folder of the including file's own room (platform's codec/)
    esac
}
found=$(mktemp)
trap 'rm -f "$found"' EXIT
grep -rHo '^#include "[a-z_]*/[^"]*"' --include='*.h' --include='*.cpp' . |
    sed 's|^\./||; s|:#include "|:|; s|"$||' |
    while IFS=: read -r file included; do
        [[ "$file" == */* ]] || continue
        from=$(rank "${file%%/*}")
        to=$(rank "${included%%/*}")
        [ -n "$to" ] && [ "${file%%/*}" != "${included%%/*}" ] || continue
        if [ "$to" -ge "$from" ]; then
            echo "$file -> $included"
        fi
    done | sort > "$found"
[ ! -s "$found" ] || { echo "include arrows pointing up or sideways:"; cat "$found"; exit 1; }
echo "rooms: every include arrow between rooms points down"
