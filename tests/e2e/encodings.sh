#!/usr/bin/env bash
# Novels in UTF-8, UTF-16 (with and without a byte-order mark), Big5, Big5-HKSCS and GB18030
# open right without being told: safe reading shows their characters (十 and 卅 among them,
# which Big5 has two codes for) in another window's title, and saving the unchanged document
# from the menu gives back its bytes. A file named in GBK bytes opens from the command line.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
printf '[OPTION]\r\ntext2str=4\r\ntext3str=0.5\r\noption10=True\r\nSaveVisible=True\r\n' \
    > "$work/app/Options.ini"

text=""
for _ in $(seq 20); do text+="甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉十卅"; done
is_step() { # window: a step is four characters of the novel
    local t
    t=$(any_title "$1")
    [ ${#t} -eq 4 ] && [[ "$text" == *"$t"* ]] && echo yes || echo "'$t'"
}

# Alt+Q opens the panel with "开始" focused; Space starts, and Space again stops.
steps_read_right() { # what is read
    xdotool windowactivate --sync "$reader"
    sleep 0.3
    xdotool key --clearmodifiers alt+q
    sleep 0.3
    xdotool key space
    xdotool windowactivate --sync "$a"
    wait_until "$1: steps in window A" yes is_step "$a"
    xdotool windowactivate --sync "$reader"
    sleep 0.2
    xdotool key space
    wait_until "$1: reading stopped, window A's own title back" "窗口A" any_title "$a"
}

open_foreign_window a "窗口A"
for encoding in UTF-8 UTF-16 UTF-16BE BIG5 BIG5-HKSCS GB18030; do
    # iconv's UTF-16 writes a byte-order mark, its UTF-16BE none.
    printf '%s\r\n' "$text" | iconv -f utf-8 -t "$encoding" > "$work/novel.txt"
    cp "$work/novel.txt" "$work/original.txt"
    touch -d '2001-01-01' "$work/novel.txt" # so that the save shows in its time
    start_program "$work/novel.txt"
    reader=$(wait_for_window)
    steps_read_right "$encoding"

    # 文件 → 保存
    xdotool key --clearmodifiers alt+f
    sleep 0.3
    xdotool key s
    wait_until "$encoding: the document saved" yes \
        bash -c "[ \$(stat -c %Y '$work/novel.txt') -gt 978307200 ] && echo yes"
    cmp "$work/novel.txt" "$work/original.txt" || fail "$encoding: the saved file differs"
    close_as_user "$reader" || fail "$encoding: exit status $?"
done
# 第1章.txt with its name in GBK bytes, as unzipped from a Windows archive.
gbk_name=$(printf '第1章.txt' | iconv -f utf-8 -t gbk)
printf '%s\r\n' "$text" > "$work/$gbk_name"
start_program "$work/$gbk_name"
reader=$(wait_for_window)
steps_read_right "a GBK file name"
# A start shows the program's caption; the path shows once a running reader opens it.
"$work/app/qingdengge" "$work/$gbk_name" >/dev/null 2>&1
wait_until "a GBK file name: shown readable" yes \
    bash -c "xdotool getwindowname $reader | grep -q '第1章.txt' && echo yes"
close_as_user "$reader" || fail "GBK file name: exit status $?"
echo "e2e encodings: ok"
