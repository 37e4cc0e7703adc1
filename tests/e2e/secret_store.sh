#!/usr/bin/env bash
# The sync password in a real secret store: gnome-keyring's Secret Service on a private session
# bus, unlocked with a password of the run's own. Typed on the 同步 page and taken with "确定",
# the password is read back by another process through the reader's own secret store and used
# by the next start, which reaches the server (Apache with basic authentication) without asking;
# qingdengge.ini never holds it. With no secret service on the bus the page says so, and each
# start asks again.
source "$(dirname "$0")/lib.sh"
probe="$3"
source "$(dirname "$0")/webdav.sh"
server="$work/server"
start_webdav "$server"
command -v gnome-keyring-daemon >/dev/null || { echo "SKIP: gnome-keyring is not installed"; exit 77; }
dav="http://127.0.0.1:$(cat "$server/port")/dav/"
key="reader@$dav"

# A session bus of the run's own that starts nothing by itself: the secret service is there
# exactly while the run's keyring daemon is.
export XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
cat > "$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$XDG_RUNTIME_DIR</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 3>"$work/bus.address" 2>"$work/bus.log" &
pids+=($!)
wait_until "the session bus" yes sh -c '[ -s "$0" ] && echo yes' "$work/bus.address"
DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus.address")"
export DBUS_SESSION_BUS_ADDRESS
printf 'keyring-password' | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"$work/keyring.log" 2>&1 &
keyring_pid=$!
pids+=("$keyring_pid")
wait_until "the secret service" missing "$probe" read "$key"

start_desktop
install_program
printf '第一章 夜雨\n' > "$work/book.txt"
for n in $(seq 300); do printf '　　第%s行，青灯照着窗外的雨，他翻过一页书。\n' "$n"; done >> "$work/book.txt"
page_place() { jq -r .place.offset "$server"/dav/qingdengge/places/*.json 2>/dev/null || true; }
# Copies what the 同步 page says, reached with Tab from 本机名称 past the books switch and 测试连接.
page_says() {
    xclip -selection clipboard < /dev/null
    xdotool key Tab Tab Tab ctrl+a ctrl+c
    sleep 0.3
    xclip -o -selection clipboard 2>/dev/null || true
}
closed() { xdotool search --onlyvisible --name '^个性化设置$' >/dev/null 2>&1 || echo yes; }

start_program "$work/book.txt"
reader=$(wait_for_window)
open_sync_page "$reader" "$dav" reader secret
xdotool key Return # 确定
wait_until "the dialog closed by 确定" yes closed
wait_until "the password in the secret store, read by another process" "found secret" "$probe" read "$key"
grep -q secret "$work/app/qingdengge.ini" && fail "the password went into qingdengge.ini"
close_as_user "$reader" || fail "exit status $?"

# The next start takes the password from the store: its place reaches the server.
start_program "$work/book.txt"
reader=$(wait_for_window)
xdotool windowactivate --sync "$reader"
for _ in $(seq 6); do xdotool key Next; sleep 0.05; done
sleep 4.5 # the place is written once the page has stood still three seconds
wait_until "the place sent with the stored password" yes \
    sh -c '[ "$(jq -r .place.offset "$0"/dav/qingdengge/places/*.json 2>/dev/null)" -gt 0 ] && echo yes' "$server"
close_as_user "$reader" || fail "exit status $?"
sent=$(page_place)

# No secret service on the bus: the page says so, each start.
kill "$keyring_pid"
wait_until "the secret service gone" "no store" "$probe" read "$key"
refused() { grep -c ' 401$' "$server/access.log" || true; }
refused_since() { [ "$(refused)" -gt "$before" ] && echo yes; }
for run in 1 2; do
    before=$(refused)
    start_program "$work/book.txt"
    reader=$(wait_for_window)
    # Nothing kept from the start before: the server is asked without a password, and refuses.
    wait_until "start $run asking without a password" yes refused_since
    open_sync_page "$reader" "$dav" reader secret
    said=$(page_says)
    [ "$said" = "没有可用的密钥环：密码不会保存，每次启动后请在这里输入。" ] ||
        fail "start $run without a secret store: the page said '$said'"
    xdotool key Return # 确定: used this session, kept nowhere
    wait_until "the dialog closed by 确定" yes closed
    grep -q secret "$work/app/qingdengge.ini" && fail "the password went into qingdengge.ini"
    xdotool windowactivate --sync "$reader"
    for _ in $(seq 3); do xdotool key Next; sleep 0.05; done
    sleep 4.5
    wait_until "start $run sent its place with the password typed" yes \
        sh -c '[ "$(jq -r .place.offset "$0"/dav/qingdengge/places/*.json 2>/dev/null)" -gt "$1" ] && echo yes' "$server" "$sent"
    sent=$(page_place)
    close_as_user "$reader" || fail "exit status $?"
done
echo "e2e secret store: ok"
