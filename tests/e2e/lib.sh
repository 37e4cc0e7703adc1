# Shared set-up for end-to-end runs: an Xvfb server with openbox, a home folder and a copy of
# the real binary in a temporary program folder of their own.
set -euo pipefail
export LC_ALL=C.UTF-8 # titles are compared and counted as UTF-8 text, whatever CI's locale

e2e_binary="$1"
x11_window_binary="${2:-}"
work="$(mktemp -d)"
pids=()

# A home of the run's own, whatever the caller's XDG folders say: the reader's per-user
# folder, the trash and the desktop programs' settings never touch the user's.
export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
mkdir -p "$HOME"

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts the window manager a run asks for: openbox (the default), xfwm4, i3, awesome,
# herbstluftwm or kwin_x11; none of them with a notification area.
start_window_manager() { # name
    case "$1" in
    openbox) openbox --sm-disable ;;
    # Floating, click to focus, and no bar (whose tray would be a notification area).
    awesome)
        cat > "$work/rc.lua" <<'LUA'
local awful = require("awful")
local gears = require("gears")
require("awful.autofocus")
awful.layout.layouts = { awful.layout.suit.floating }
awful.screen.connect_for_each_screen(function(s) awful.tag({ "1" }, s, awful.layout.layouts[1]) end)
local buttons = gears.table.join(awful.button({}, 1, function(c)
    c:emit_signal("request::activate", "mouse_click", { raise = true })
end))
awful.rules.rules = { { rule = {}, properties = { focus = awful.client.focus.filter,
    raise = true, buttons = buttons, screen = awful.screen.preferred } } }
LUA
        awesome -c "$work/rc.lua"
        ;;
    # Its own settings: the stock ones take Alt for the window manager's keys.
    herbstluftwm)
        printf '%s\n' '#!/bin/sh' 'herbstclient set focus_follows_mouse 0' \
            "herbstclient rule windowtype~'_NET_WM_WINDOW_TYPE_(DIALOG|UTILITY|SPLASH)' floating=on" \
            'herbstclient rule focus=on' > "$work/herbstluftwm"
        chmod +x "$work/herbstluftwm"
        herbstluftwm --autostart "$work/herbstluftwm"
        ;;
    # Without compositing, which Xvfb's software rendering would only slow down.
    kwin_x11) KWIN_COMPOSE=N dbus-run-session -- kwin_x11 ;;
    # xfwm4 reads its settings over D-Bus, from xfconfd: give it a session bus of its own.
    xfwm4) dbus-run-session -- xfwm4 --compositor=off --sm-client-disable ;;
    i3)
        # The least i3 needs: no bar, and Alt+F4 closing a window as the others do.
        printf '%s\n' '# i3 config file (v4)' 'font pango:monospace 8' 'focus_follows_mouse no' \
            'bindsym Mod1+F4 kill' > "$work/i3.config"
        i3 -c "$work/i3.config"
        ;;
    *) fail "unknown window manager $1" ;;
    esac
}

start_desktop() { # [window manager]
    wm="${1:-openbox}"
    exec 5> "$work/displayfd"
    Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    local xvfb_pid=$!
    pids+=("$xvfb_pid")
    for _ in $(seq 300); do
        [ -s "$work/displayfd" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    [ -s "$work/displayfd" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=":$(head -n1 "$work/displayfd")"
    export DISPLAY
    # A loaded machine can be slow to bring the window manager up, or lose it on the way:
    # wait long enough, and start it again should it have ended.
    for attempt in 1 2 3; do
        start_window_manager "$wm" >>"$work/wm.log" 2>&1 &
        local wm_pid=$!
        pids+=("$wm_pid")
        for _ in $(seq 200); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.1
        done
        echo "$wm attempt $attempt did not come up" >>"$work/wm.log"
    done
    fail "$wm did not start on $DISPLAY; its log: $(cat "$work/wm.log"); Xvfb's: $(cat "$work/xvfb.log")"
}

# A notification area (trayer) at the bottom right, up before the reader starts: the reader
# decides at start whether it leaves the taskbar.
start_tray() {
    trayer --edge bottom --align right --widthtype pixel --width 100 --height 24 >"$work/trayer.log" 2>&1 &
    tray_pid=$!
    pids+=("$tray_pid")
    "$x11_window_binary" --wait-for-owner _NET_SYSTEM_TRAY_S0 ||
        fail "the notification area did not start: $(cat "$work/trayer.log")"
}

# The centre of the reader's icon in the notification area: its square 22x22 window in the tray
# (its other untitled windows are larger, or not square as the reading bar).
tray_icon_centre() {
    local tree centre
    for _ in $(seq 50); do
        tree=$(xwininfo -root -tree)
        centre=$(awk '/"qingdengge": \("qingdengge"/ && $0 !~ /青灯阁/ && !done {
            geometry = $(NF-1); split($NF, pos, "+"); split(geometry, size, "[x+]");
            if (size[1] <= 64 && size[1] == size[2]) {
                print pos[2] + int(size[1] / 2), pos[3] + int(size[2] / 2); done = 1 } }' <<<"$tree")
        [ -n "$centre" ] && { echo "$centre"; return 0; }
        sleep 0.1
    done
    fail "no icon in the notification area"
}

# Presses and releases a mouse button on the reader's icon in the notification area.
press_tray_icon() { # button
    # shellcheck disable=SC2046 # the centre is two numbers
    xdotool mousemove $(tray_icon_centre)
    sleep 0.2
    xdotool mousedown "$1"
    sleep 0.1
    xdotool mouseup "$1"
}

# The novel safe reading steps through ($text, in GB18030 in $work/novel.txt) and an
# Options.ini reading it four characters each half second, locked, with these settings more
# (the window in front as the target when none is given).
write_stepping_novel() { # [Options.ini line...]
    text=""
    for _ in $(seq 40); do text+="甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉"; done
    printf '%s' "$text" | iconv -f utf-8 -t gb18030 > "$work/novel.txt"
    {
        printf '[OPTION]\r\ntext2str=4\r\ntext3str=0.5\r\nSaveVisible=False\r\nTxtlocked=True\r\n'
        printf '%s\r\n' "${@:-option10=True}"
    } > "$work/app/Options.ini"
}

# Waits for a question or notice of the reader titled so; sets question to its id.
wait_for_question() { # title
    for _ in $(seq 100); do
        question=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | head -n1 || true)
        [ -n "$question" ] && return 0
        sleep 0.1
    done
    fail "no question titled $1"
}

# Copies the binary into a program folder of its own: $work/app.
install_program() {
    mkdir -p "$work/app"
    cp "$e2e_binary" "$work/app/qingdengge"
}

start_program() {
    "$work/app/qingdengge" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
}

# Prints the id of the program's visible top-level window once the window manager has taken
# it on (a tray icon is visible too, but no window manager's).
wait_for_window() {
    local id
    for _ in $(seq 150); do
        for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true); do
            xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state' && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    fail "no window appeared; log: $(cat "$work/app.log")"
}

window_title() {
    xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# Closes the window as a user does: the window manager's Alt+F4 (again, should the key
# have reached the window before the window manager had given it the focus).
close_as_user() {
    for _ in 1 2 3; do
        xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
        xdotool key --clearmodifiers alt+F4
        for _ in $(seq 40); do
            kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid"; return $?; }
            sleep 0.1
        done
    done
    fail "the program did not exit after Alt+F4"
}

# Opens another program's window with a title: open_foreign_window NAME TITLE [--wm-name-only]
# sets NAME to the window's id and NAME_pid to its process.
open_foreign_window() {
    local name="$1"
    shift
    local out="$work/window.$name"
    "$x11_window_binary" "$@" > "$out" &
    local pid=$!
    pids+=("$pid")
    for _ in $(seq 100); do
        if [ -s "$out" ]; then
            printf -v "$name" '%s' "$(head -n1 "$out")"
            printf -v "${name}_pid" '%s' "$pid"
            return 0
        fi
        sleep 0.05
    done
    fail "the foreign window did not open"
}

# Waits until a command's output equals a value; fails with what it last saw.
wait_until() { # description, expected, command...
    local what="$1" expected="$2"
    shift 2
    local seen=""
    for _ in $(seq 100); do
        seen=$("$@" 2>/dev/null || true)
        [ "$seen" = "$expected" ] && return 0
        sleep 0.1
    done
    fail "$what: expected '$expected', saw '$seen'"
}

# The title i3 shows for a window, from its own tree.
i3_title() {
    i3-msg -t get_tree | jq -r --argjson id "$1" '.. | objects | select(.window? == $id) | .name'
}

# The title a window shows: _NET_WM_NAME, else WM_NAME.
any_title() {
    local t
    t=$(xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p')
    if xprop -id "$1" _NET_WM_NAME 2>/dev/null | grep -q '='; then echo "$t"; return; fi
    xprop -id "$1" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p'
}

# Waits up to ten seconds for a process of this shell to end: it must, with status 0.
await_exit() { # pid, what it is, its log
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && fail "$2 did not stop"
    wait "$1" || fail "$2 ended with status $?: $(cat "$3")"
}

# Ends the reader as a session end does and waits for it: it must stop, with status 0.
terminate_program() {
    kill -TERM "$app_pid"
    await_exit "$app_pid" "the reader" "$work/app.log"
}

# Opens 工具 → 设置, goes to its 同步 page and types an account there.
open_sync_page() { # reader's window, address, user, password
    xdotool windowactivate --sync "$1"
    sleep 0.3
    xdotool key --clearmodifiers --delay 100 alt+t o
    settings=$(xdotool search --sync --onlyvisible --name '^个性化设置$' | head -n1)
    xdotool windowactivate --sync "$settings"
    sleep 0.3
    xdotool key --clearmodifiers ctrl+Tab # to the 同步 page, its address field first
    sleep 0.3
    for field in "$2" "$3" "$4"; do
        xdotool key --clearmodifiers ctrl+a BackSpace
        xdotool type --delay 20 "$field"
        xdotool key Tab
    done
}
