#!/usr/bin/env bash
# The program folder on a small disk that fills up while the user reads: Options.ini,
# Lishi.ly and qingdengge.ini keep what the last good exit wrote, the user is told once (not
# once a write), the reader still exits, and the next start finds every setting as it was.
source "$(dirname "$0")/lib.sh"

start_desktop
mkdir -p "$work/app"
if ! mount -t tmpfs -o size=4m tmpfs "$work/app" 2>"$work/mount.log"; then
    echo "SKIP: cannot mount a small disk here ($(cat "$work/mount.log"))"
    exit 77
fi
trap 'umount -l "$work/app" 2>/dev/null; cleanup' EXIT
install_program

for _ in $(seq 300); do printf '　　青灯黄卷，夜读至三更。\r\n'; done | iconv -f utf-8 -t gb18030 > "$work/novel.txt"
printf '[OPTION]\r\ntext2str=12\r\ntext3str=2.5\r\nFcuti=True\r\n' > "$work/app/Options.ini"

settings=(Options.ini Lishi.ly qingdengge.ini)
keep_copies() { for f in "${settings[@]}"; do cp "$work/app/$f" "$work/kept.$f" 2>/dev/null || true; done; }
same_as_kept() {
    for f in "${settings[@]}"; do
        cmp -s "$work/app/$f" "$work/kept.$f" || fail "$f changed on the full disk: $(od -c "$work/app/$f" | head -5)"
    done
}
notices() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^提醒$' 2>/dev/null | wc -l; }

# A first evening with room to spare: every file written whole.
start_program "$work/novel.txt"
reader=$(wait_for_window)
xdotool windowactivate --sync "$reader"
xdotool key --clearmodifiers Next Next
close_as_user "$reader" || fail "exit status $?"
grep -q $'^text2str=12\r$' "$work/app/Options.ini" || fail "the first exit did not keep text2str"
keep_copies

# The next evening the disk fills up while the user reads.
start_program "$work/novel.txt"
reader=$(wait_for_window)
dd if=/dev/zero of="$work/app/filler" bs=4k 2>/dev/null || true
xdotool windowactivate --sync "$reader"
xdotool key --clearmodifiers Next Next Next # the place moves: written a few seconds later
wait_until "one notice about the settings" 1 notices
same_as_kept
notice=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^提醒$')
xdotool windowactivate --sync "$notice"
xdotool key Return
wait_until "the notice closed" 0 notices
xdotool windowactivate --sync "$reader"
xdotool key --clearmodifiers Next Next
sleep 5 # a few more failed writes: none of them says so again
[ "$(notices)" = 0 ] || fail "told twice"
close_as_user "$reader" || fail "exit status $? on the full disk"
same_as_kept
leftovers=$(ls -A "$work/app" | grep -vx -e qingdengge -e read.txt -e filler -e Options.ini -e Lishi.ly -e qingdengge.ini || true)
[ -z "$leftovers" ] || fail "files left behind: $leftovers"

# Room again: the next start reads every setting as it was and writes them back the same.
rm "$work/app/filler"
start_program
reader=$(wait_for_window)
close_as_user "$reader" || fail "exit status $?"
for line in text2str=12 text3str=2.5 Fcuti=True; do
    grep -q "^$line"$'\r$' "$work/app/Options.ini" || fail "after the full disk, $line was lost: $(cat "$work/app/Options.ini")"
done
echo "e2e full_disk: ok"
