#!/usr/bin/env bash
# The Debian package: built from this tree, unpacked into a scratch root, its program started
# with a fresh home folder. Installed, the settings go to the per-user folder, Help reads the
# shared help text and Qt's dialogs speak Chinese.
source "$(dirname "$0")/lib.sh"
cpack_config="$3"
app_id="$4"

cpack --config "$cpack_config" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/pkg/qingdengge_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package: $(ls "$work/pkg")"
deb="${debs[0]}"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6svg6 libqt6network6 libqt6gui6 qt6-translations-l10n \
    "fonts-noto-cjk | fonts-wqy-zenhei" libqt6texttospeech6 libopencc1.1 libsecret-1-0; do
    grep -qF "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# Reading aloud needs a speech server and a Mandarin voice; the reader runs without them.
recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in qt6-speech-speechd-plugin speech-dispatcher espeak-ng; do
    grep -qF "$wanted" <<<"$recommends" || fail "Recommends lacks $wanted: $recommends"
done

root="$work/root"
dpkg -x "$deb" "$root"
for file in bin/qingdengge share/qingdengge/read.txt "share/applications/$app_id.desktop" \
    "share/metainfo/$app_id.metainfo.xml" share/icons/hicolor/scalable/apps/qingdengge.svg \
    share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/qingdengge.png; do
    [ -f "$root/usr/$file" ] || fail "the package lacks /usr/$file"
done
# The metadata, the menu entry and the icons agree with each other.
appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1 ||
    fail "validate-tree: $(cat "$work/tree.log")"

start_desktop
"$root/usr/bin/qingdengge" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
wid=$(wait_for_window)

help="$root/usr/share/qingdengge/read.txt"
for _ in 1 2 3; do
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers alt+h
    sleep 0.3
    xdotool key f
    for _ in $(seq 30); do
        [ "$(window_title "$wid")" = "$help" ] && break 2
        sleep 0.1
    done
done
[ "$(window_title "$wid")" = "$help" ] || fail "Help did not open $help: '$(window_title "$wid")'"

# Qt's own dialogs speak Chinese in this C locale: 格式 (Alt+O), the fourth item 字体色.
colour_dialog() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true); do
        [ "$(window_title "$id")" = "选择颜色" ] && { echo "$id"; return 0; }
    done
    return 1
}
for _ in 1 2 3; do
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers alt+o
    sleep 0.3
    xdotool key Down Down Down Return
    for _ in $(seq 30); do
        dialog=$(colour_dialog) && break 2
        sleep 0.1
    done
    xdotool key Escape
done
dialog=$(colour_dialog) || fail "no colour dialog titled 选择颜色"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
xdotool key Escape
for _ in $(seq 30); do
    colour_dialog >/dev/null || break
    sleep 0.1
done

close_as_user "$wid" || fail "exit status $?"
user="$HOME/.local/share/qingdengge"
[ -f "$user/Options.ini" ] || fail "no Options.ini in $user: $(ls -A "$user" 2>&1)"
[ -f "$user/Lishi.ly" ] || fail "no Lishi.ly in $user"
[ -z "$(find "$root" -newer "$deb" -type f)" ] || fail "written into the installation: \
$(find "$root" -newer "$deb" -type f)"
echo "e2e package: ok"
