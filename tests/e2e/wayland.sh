#!/usr/bin/env bash
# A Wayland desktop with no X display at all: the reader starts natively on Wayland (nothing
# chooses a platform for it), keeps running and ends cleanly, keeping its settings.
source "$(dirname "$0")/lib.sh"

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/wayland-test" ] && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/wayland-test" ] || fail "weston did not start: $(cat "$work/weston.log")"
unset DISPLAY QT_QPA_PLATFORM
export WAYLAND_DISPLAY=wayland-test

install_program
printf 'text' > "$work/a.txt"
start_program "$work/a.txt"
sleep 3
kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid"; fail "the reader ended ($?) without X: $(cat "$work/app.log")"; }
terminate_program
grep -q '^Openpath='"$work/a.txt" "$work/app/Options.ini" || fail "Options.ini lacks the document"
echo "e2e wayland: ok"
