#!/usr/bin/env bash
# The system asks the reader to stop (SIGTERM, as at the end of a session): it exits cleanly
# and keeps its settings and reading history.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
printf 'text' > "$work/a.txt"
start_program "$work/a.txt"
wait_for_window >/dev/null
terminate_program
grep -q '^Openpath='"$work/a.txt" "$work/app/Options.ini" || fail "Options.ini lacks the document"
[ "$(stat -c %s "$work/app/Lishi.ly")" -eq 630 ] || fail "Lishi.ly was not kept"
echo "e2e session_end: ok"
