#!/usr/bin/env bash
# Takes the README's screenshots from the real program under Xvfb with openbox:
# scripts/screenshots.sh [BUILD_DIR [SCENE...]]  (default build/, every scene) writes
# docs/screenshots/*.png.
# Each scene starts the reader afresh in a program folder of its own; add a scene as a
# function and name it in the list at the end.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build}"
out="$repo/docs/screenshots"
source "$repo/tests/e2e/lib.sh" "$build/qingdengge"

books="$HOME/小说/青灯"
mkdir -p "$books"
for n in 1 2 3; do
    iconv -f UTF-8 -t GB18030 "$out/sample.txt" | sed "s/第一章/第${n}章/" >"$books/第${n}章.txt"
done
novel="$books/第1章.txt"
# One file holding a whole novel, its chapters one after another.
whole="$books/青灯记.txt"
chapter_number=(一 二 三 四 五 六 七 八 九 十 十一 十二)
chapter_title=(青灯 旧书 夜雨 渡口 故人 书铺 灯影 山路 归舟 长夜 天明 余烬)
for i in "${!chapter_title[@]}"; do
    sed "1s/.*/第${chapter_number[$i]}章　${chapter_title[$i]}/" "$out/sample.txt"
    printf '\n'
done | iconv -f UTF-8 -t GB18030 >"$whole"

# A program folder with settings: settings KEY=VALUE... (the rest as on a first start).
settings() {
    rm -rf "$work/app"
    install_program
    cp "$repo/resources/read.txt" "$work/app/"
    { printf '[OPTION]\r\n'; printf '%s\r\n' "Dirpath=$books" "$@"; } >"$work/app/Options.ini"
}

# The outer box of a window, its frame included: x y width height.
frame_box() {
    local x y w h l r t b
    read -r x y w h < <(xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
        /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}')
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS |
        sed -n 's/.* = \(.*\), \(.*\), \(.*\), \(.*\)/\1 \2 \3 \4/p')
    echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}

# Saves the screen around the given windows: shot NAME WINDOW...
shot() {
    local name="$1" x0=100000 y0=100000 x1=0 y1=0 x y w h
    shift
    sleep 0.5 # let the last paint reach the screen
    for id in "$@"; do
        read -r x y w h < <(frame_box "$id")
        ((x < x0)) && x0=$x
        ((y < y0)) && y0=$y
        ((x + w > x1)) && x1=$((x + w))
        ((y + h > y1)) && y1=$((y + h))
    done
    local m=12
    x0=$((x0 > m ? x0 - m : 0)) y0=$((y0 > m ? y0 - m : 0))
    import -window root -crop "$((x1 - x0 + m))x$((y1 - y0 + m))+$x0+$y0" +repage "$out/$name.png"
    echo "$out/$name.png"
}

press() { # window, keys...
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    shift
    for k in "$@"; do
        xdotool key --clearmodifiers "$k"
        sleep 0.3
    done
}

stop_program() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
}

# A window of this program whose title is the given one.
window_named() { # title
    local id
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true); do
            [ "$(window_title "$id")" = "$1" ] && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    fail "no window titled $1"
}

scene_reader() {
    settings
    start_program "$novel"
    local reader
    reader=$(wait_for_window)
    shot reader "$reader"
    stop_program
}

scene_safe_reading() {
    # The text bar as the target, a few characters every second.
    settings option10=False option12=True text2str=16 text3str=1
    xterm -geometry 100x24+120+330 -title "终端" -e bash -c 'ls -l /usr/share | head -40; exec cat' &
    local terminal_pid=$!
    pids+=("$terminal_pid")
    local term reader bar
    for _ in $(seq 100); do
        term=$(xdotool search --onlyvisible --name '^终端$' 2>/dev/null | head -n1) && [ -n "$term" ] && break
        sleep 0.1
    done
    start_program "$novel"
    reader=$(wait_for_window)
    press "$reader" alt+q
    shot safe-reading-panel "$reader"
    press "$reader" space # "开始"
    xdotool windowactivate --sync "$term" >/dev/null 2>&1 || true
    sleep 2.5
    bar=$(xdotool search --onlyvisible --pid "$app_pid" | head -n1)
    shot safe-reading-bar "$term" "$bar"
    stop_program
    # Gone before the next scene, whose shots would show it at their edges.
    kill "$terminal_pid" 2>/dev/null || true
    wait "$terminal_pid" 2>/dev/null || true
}

scene_text_management() {
    settings
    start_program "$novel"
    local reader manager
    reader=$(wait_for_window)
    press "$reader" alt+t a
    manager=$(window_named "文本管理")
    shot text-management "$reader" "$manager"
    stop_program
}

# The three themes of 格式 → 主题, as Options.ini keeps their colours (0x00BBGGRR).
scene_themes() {
    local name fore back reader
    for name in night:16777215:0 parchment:2373706:13428722 green:2503718:13430215; do
        IFS=: read -r name fore back <<<"$name"
        settings "textforeColor=$fore" "textBackColor=$back"
        start_program "$whole"
        reader=$(wait_for_window)
        shot "theme-$name" "$reader"
        stop_program
    done
}

# The start page of a returning reader: two books read, in the parchment theme.
scene_start_page() {
    settings textforeColor=2373706 textBackColor=13428722
    local reader
    start_program "$whole"
    reader=$(wait_for_window)
    press "$reader" ctrl+Next ctrl+Next ctrl+Next ctrl+Next ctrl+Next
    sleep 4.5 # the place is kept once it has stood still for a few seconds
    stop_program
    start_program "$novel"
    wait_for_window >/dev/null
    stop_program
    start_program
    reader=$(wait_for_window)
    shot start-page "$reader"
    stop_program
}

scene_chapter_list() {
    settings
    start_program "$whole"
    local reader list
    reader=$(wait_for_window)
    press "$reader" ctrl+Next ctrl+Next ctrl+Next ctrl+t
    list=$(window_named "目录")
    shot chapter-list "$reader" "$list"
    stop_program
}

# The text alone (沉浸全屏, Ctrl+F11) in a column of at most 40 characters (最大行宽).
scene_long_reading() {
    settings
    printf '[page]\nmaxLineChars=40\nlineSpacing=1.5\n' >"$work/app/qingdengge.ini"
    start_program "$whole"
    local reader
    reader=$(wait_for_window)
    press "$reader" ctrl+F11
    sleep 1 # full screen is the window manager's to grant
    shot long-reading "$reader"
    stop_program
}

start_desktop
scenes=("${@:2}")
[ ${#scenes[@]} -gt 0 ] || scenes=(reader safe_reading text_management themes chapter_list start_page long_reading)
for scene in "${scenes[@]}"; do
    "scene_$scene"
done
