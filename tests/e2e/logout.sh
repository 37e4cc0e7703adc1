#!/usr/bin/env bash
# Logging out of a desktop session (XSMP: save yourself for a shutdown, then die): the reader
# gives every title back and ends, whether reading runs or not, and the session manager is
# not left waiting. The session manager is our own small one, speaking the protocol.
source "$(dirname "$0")/lib.sh"
session_manager_binary="$3"

start_desktop
install_program
write_stepping_novel
xterm -T "the work" -e sleep 600 >/dev/null 2>&1 &
pids+=($!)
xterm=$(xdotool search --sync --onlyvisible --name '^the work$' | head -n1)

shows_step() { [ "$(any_title "$xterm")" != "the work" ] && echo yes; }

for reading in yes no; do
    rm -f "$work/sm.in" "$work/sm.out"
    mkfifo "$work/sm.in"
    "$session_manager_binary" < "$work/sm.in" > "$work/sm.out" 2>"$work/sm.log" &
    sm_pid=$!
    pids+=("$sm_pid")
    exec 6> "$work/sm.in"
    wait_until "the session manager listening" yes sh -c "grep -q '^SESSION_MANAGER=' '$work/sm.out' && echo yes"
    SESSION_MANAGER=$(sed -n 's/^SESSION_MANAGER=//p' "$work/sm.out")
    export SESSION_MANAGER
    start_program "$work/novel.txt"
    reader=$(wait_for_window)
    if [ "$reading" = yes ]; then
        xdotool windowactivate --sync "$reader"
        sleep 0.3
        xdotool key --clearmodifiers alt+q
        sleep 0.3
        xdotool key space
        xdotool windowactivate --sync "$xterm"
        wait_until "steps in the xterm" yes shows_step
    fi
    sleep 0.5 # the reader has registered with the session manager by now
    echo logout >&6
    await_exit "$app_pid" "the reader at logout (reading: $reading)" "$work/app.log"
    await_exit "$sm_pid" "the session manager (reading: $reading)" "$work/sm.log"
    exec 6>&-
    [ "$(any_title "$xterm")" = "the work" ] || fail "the xterm kept '$(any_title "$xterm")' after logout"
    grep -q '^Openpath=' "$work/app/Options.ini" || fail "the settings were not saved at logout"
done
echo "e2e logout: ok"
