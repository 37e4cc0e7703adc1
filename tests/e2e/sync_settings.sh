#!/usr/bin/env bash
# 工具 → 设置 → 同步 with the keys, against real Apache servers on 127.0.0.1: 测试连接 tells a
# refused password (401) and a certificate that does not pass the checks (a self-signed one)
# in words the user can select and copy; the right account, taken with "确定", is kept in
# qingdengge.ini without its password.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/webdav.sh"
start_webdav "$work/plain"
start_webdav "$work/tls" tls
dav="http://127.0.0.1:$(cat "$work/plain/port")/dav/"
tls="https://127.0.0.1:$(cat "$work/tls/port")/dav/"

start_desktop
install_program
printf 'text' > "$work/a.txt"
start_program "$work/a.txt"
reader=$(wait_for_window)

# Presses 测试连接 and prints what the page then says, selected and copied as a user does: the
# outcome follows the button in the Tab order (the button, disabled while it tests, hands the
# focus to it meanwhile and takes it back after).
test_connection() {
    xdotool key Tab Tab space # past 本机名称 and the books switch, to 测试连接
    local said keys
    for _ in $(seq 60); do
        sleep 0.5
        for keys in "" Tab; do
            xclip -selection clipboard < /dev/null
            [ -z "$keys" ] || xdotool key "$keys"
            xdotool key ctrl+a ctrl+c
            sleep 0.2
            said=$(xclip -o -selection clipboard 2>/dev/null || true)
            if [ -n "$said" ] && [ "$said" != "正在连接……" ]; then
                echo "$said"
                return 0
            fi
        done
        xdotool key shift+Tab
    done
}
closed() { xdotool search --onlyvisible --name '^个性化设置$' >/dev/null 2>&1 || echo yes; }

open_sync_page "$reader" "$dav" reader wrong
said=$(test_connection)
[ "$said" = "用户名或密码不对（401）。" ] || fail "a wrong password: the page said '$said'"
xdotool key Escape # 取消
wait_until "the dialog closed by 取消" yes closed

open_sync_page "$reader" "$tls" reader secret
said=$(test_connection)
[ "$said" = "服务器的证书未通过检查，连接已拒绝。" ] || fail "a self-signed certificate: the page said '$said'"
xdotool key Escape
wait_until "the dialog closed by 取消" yes closed
grep -q '^\[sync\]' "$work/app/qingdengge.ini" 2>/dev/null && fail "取消 kept the account: $(cat "$work/app/qingdengge.ini")"

open_sync_page "$reader" "$dav" reader secret
said=$(test_connection)
[ "$said" = "连接成功，可以同步。" ] || fail "the right account: the page said '$said'"
xdotool key Return # 确定
wait_until "the dialog closed by 确定" yes closed
grep -qxF "url=$dav" "$work/app/qingdengge.ini" || fail "the address was not kept: $(cat "$work/app/qingdengge.ini")"
grep -qx 'user=reader' "$work/app/qingdengge.ini" || fail "the user was not kept"
grep -q secret "$work/app/qingdengge.ini" && fail "the password went into qingdengge.ini"
close_as_user "$reader" || fail "exit status $?"
echo "e2e sync settings: ok"
