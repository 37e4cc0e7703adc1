#!/usr/bin/env bash
# The reader keeps its window state and the keys where a user reads: a document handed over by
# a second start leaves a maximised reader maximised (also one minimised meanwhile), and the
# keys (Page Down, Ctrl+End) reach the handed-over book at once, also where it shows in the
# other view than the book before.
source "$(dirname "$0")/lib.sh"

start_desktop
# With a notification area, where a minimised reader hides.
start_tray
install_program
mkdir -p "$work/books"
# a short enough for the plain view, b long enough for the large one: handing a over after b
# changes the view that holds the keys.
for book in a:20 b:80; do
    python3 - "$work/books/${book%:*}.txt" "${book#*:}" <<'PY'
import sys
lines = []
for chapter in range(1, int(sys.argv[2])):
    lines.append("第%d章　夜雨" % chapter)
    lines += ["　　窗外的雨下了一夜，他一直没有睡着，想着明天要走的路，第%d段。" % i for i in range(20)]
open(sys.argv[1], "w", encoding="gb18030", newline="").write("\r\n".join(lines) + "\r\n")
PY
done
length() { # book
    python3 -c 'import sys; print(len(open(sys.argv[1], encoding="gb18030", newline="").read()))' \
        "$work/books/$1.txt"
}

# A terminal behind the reader, where the second starts are typed.
xterm -T "the terminal" -e sleep 600 >/dev/null 2>&1 &
pids+=("$!")
terminal=$(xdotool search --sync --onlyvisible --name '^the terminal$' | head -n1)
xdotool windowactivate --sync "$terminal"

start_program "$work/books/a.txt"
wid=$(wait_for_window)
first_pid=$app_pid
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
sleep 0.5

# The place the history keeps for the book in the reader, written a few seconds after it settles.
kept() { dd if="$work/app/Lishi.ly" bs=1 skip=315 count=15 2>/dev/null | tr -d ' '; }
# Waits for the kept place to satisfy a test against a number: kept_becomes -gt 0.
kept_becomes() { # test, number, what
    local seen=""
    for _ in $(seq 100); do
        seen=$(kept)
        [ -n "$seen" ] && [ "$seen" "$1" "$2" ] && return 0
        sleep 0.1
    done
    fail "$3: the kept place is '$seen'"
}
maximised() {
    local state
    state=$(xprop -id "$1" _NET_WM_STATE)
    [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] &&
        echo yes || echo no
}
active_window() { xdotool getactivewindow 2>/dev/null || true; }
hand_over() { # document
    "$work/app/qingdengge" "$1" >"$work/second.log" 2>&1 &
    local second_pid=$!
    pids+=("$second_pid")
    await_exit "$second_pid" "the second start" "$work/second.log"
    wait_until "the reader's title" "$1" window_title "$wid"
}

wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
wait_until "the reader maximised" yes maximised "$wid"

# Handed over while maximised, from the terminal as a user types it there: the reader stays
# maximised, comes in front, and the keys page the book.
xdotool windowactivate --sync "$terminal"
hand_over "$work/books/b.txt"
sleep 1 # the window manager's news of a changed state comes after the title
[ "$(maximised "$wid")" = yes ] || fail "the hand-over took the maximised state: $(xprop -id "$wid" _NET_WM_STATE)"
wait_until "the reader in front after the hand-over" "$wid" active_window
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers Next
kept_becomes -gt 0 "Page Down after the hand-over"
paged=$(kept)
xdotool key --clearmodifiers ctrl+End
kept_becomes -gt $((paged + 10000)) "Ctrl+End after the hand-over (Page Down had gone to $paged)"

# Minimised from maximised, it comes back maximised, the keys in the book handed over: a short
# one, shown in the other view than the book before.
xdotool windowminimize --sync "$wid"
hand_over "$work/books/a.txt"
wait_until "the reader back in front" "$wid" active_window
sleep 1
[ "$(maximised "$wid")" = yes ] || fail "a minimised reader came back unmaximised: $(xprop -id "$wid" _NET_WM_STATE)"
xdotool key --clearmodifiers ctrl+End
kept_becomes -gt $(($(length a) - 3000)) "Ctrl+End after a hand-over to the minimised reader"

app_pid=$first_pid
close_as_user "$wid" || fail "exit status $?"
echo "e2e keys_kept: ok"
