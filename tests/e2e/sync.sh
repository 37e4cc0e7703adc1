#!/usr/bin/env bash
# Two readers as two machines keep one book in step through a real WebDAV server (Apache with
# mod_dav on 127.0.0.1): read on one, exit, open on the other at the same place; a newer place
# offered while the book is open and taken with a key; the server stopped mid-session with both
# reading on, nothing lost and sent once it is back; both writing at once. With the book files
# kept on the server, a third machine without the book finds it on its start page and opens it
# with a key: the file fetched is the office's, and the text on screen is the novel.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/webdav.sh"
server="$work/server"
start_webdav "$server"
url="http://127.0.0.1:$(cat "$server/port")/open/"
places="$server/open/qingdengge/places"

start_desktop

# The same novel on both machines under other names, in other encodings and line ends.
novel="$work/novel.txt"
for n in $(seq 1 60); do
    printf '第%s章 夜雨\n' "$n"
    for l in $(seq 1 40); do printf '　　第%s章第%s行，青灯照着窗外的雨，他翻过一页书。\n' "$n" "$l"; done
done > "$novel"

# A machine: its program folder (settings beside the binary), its home and its copy of the book.
machine() { # id, name, [book file, encoding, line end]
    mkdir -p "$work/$1/app" "$work/$1/home"
    cp "$e2e_binary" "$work/$1/app/qingdengge"
    printf '[sync]\nurl=%s\nmachine=%s\nbooks=%s\n' "$url" "$2" "$([ "$1" = b ] && echo false || echo true)" \
        > "$work/$1/app/qingdengge.ini"
    [ -z "${3:-}" ] || sed "s/\$/$5/" "$novel" | iconv -f utf-8 -t "$4" > "$work/$1/$3"
}
machine a 公司电脑 凡人.txt gb18030 $'\r'
machine b 家里 "另一个名字.txt" utf-8 ''
machine c 书房

start_on() { # id, [book]
    HOME="$work/$1/home" "$work/$1/app/qingdengge" ${2:+"$work/$1/$2"} >"$work/$1.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    printf -v "pid_$1" '%s' "$app_pid"
    printf -v "wid_$1" '%s' "$(wait_for_window)"
}
on() { # id: the reader of that machine takes the commands of lib.sh
    app_pid="$(eval echo "\$pid_$1")"
    wid="$(eval echo "\$wid_$1")"
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
}
page_down() { # times
    for _ in $(seq "$1"); do xdotool key Next; sleep 0.05; done
}
caret_of() { # id: the place its Options.ini keeps
    sed -n 's/^selstratu=\([0-9]*\).*/\1/p' "$work/$1/app/Options.ini" 2>/dev/null
}
record() { # jq filter on the server's record of the book
    jq -r "$1" "$places"/*.json 2>/dev/null || true
}
pending_of() { # id: the books its queue holds
    jq -r 'length' "$work/$1/app/sync/pending.json" 2>/dev/null || echo 0
}
# The reader writes its place once it has stood still three seconds.
settle() { sleep 4.5; }

# Read on at the office, exit; at home the other copy opens at the same place.
start_on a 凡人.txt
on a
page_down 12
settle
close_as_user "$wid_a"
offset=$(record .place.offset)
[ -n "$offset" ] && [ "$offset" -gt 0 ] || fail "no place reached the server: $(cat "$server/access.log")"
[ "$(record .machine)" = 公司电脑 ] || fail "the record names $(record .machine)"
start_on b 另一个名字.txt
on b
wait_until "home opened at the office's place" "$offset" caret_of b

# The office reads on while home has the book open: offered at home, never forced, taken by a key.
start_on a 凡人.txt
on a
page_down 8
settle
newer=$(record .place.offset)
[ "$newer" -gt "$offset" ] || fail "the office's newer place did not reach the server ($newer)"
on b # coming to the front asks the server again
settle
[ "$(caret_of b)" = "$offset" ] || fail "home moved by itself to $(caret_of b)"
xdotool key ctrl+shift+y
wait_until "home took the offered place" "$newer" caret_of b

# The server goes away mid-session: both read on, nothing waits, nothing is lost.
bash "$webdav" stop "$server"
on a
page_down 3
settle
on b
page_down 5
xdotool key ctrl+d # a bookmark made offline
settle
[ "$(caret_of b)" -gt "$newer" ] || fail "home froze while the server was away"
[ "$(pending_of a)" = 1 ] || fail "the office's place was not kept for later"
[ "$(pending_of b)" = 1 ] || fail "home's place was not kept for later"
bash "$webdav" start "$server" >/dev/null || fail "the server did not start again"
on a
sleep 3
on b
wait_until "home's place sent once the server was back" "$(caret_of b)" record .place.offset
wait_until "the bookmark made offline" 1 record '[.bookmarks[] | select(.removed != true)] | length'
wait_until "the office's queue" 0 pending_of a
wait_until "home's queue" 0 pending_of b

# Both write at once: each ends with the same record as the server, and nothing is lost. (The
# windows are of one size: other page counts keep the two marks apart.)
on a
page_down 1
xdotool key ctrl+d
on b
page_down 4
xdotool key ctrl+d
settle
settle
on a
on b
sleep 2
wait_until "both bookmarks kept" 3 record '[.bookmarks[] | select(.removed != true)] | length'
for id in a b; do
    wait_until "machine $id's queue" 0 pending_of "$id"
done
close_as_user "$wid_b"
on a
close_as_user "$wid_a"
book=$(basename "$places"/*.json .json)
cmp "$work/a/凡人.txt" "$server/open/qingdengge/books/$book.txt" || fail "the office's book is not on the server"

# A third machine, without the book: its start page lists it, and Enter fetches and opens it.
asked() { grep -c "^$1 /open/qingdengge/$2" "$server/access.log" || true; }
asked_since() { [ "$(asked "$1" "$2")" -gt "$3" ] && echo yes; }
listed=$(asked PROPFIND "books/ ") records=$(asked GET places/)
start_on c
on c
# The list fills once the server has named its books and given the record of the one lacking.
wait_until "the start page asked the server for its books" yes asked_since PROPFIND "books/ " "$listed"
wait_until "the start page asked for the book's record" yes asked_since GET places/ "$records"
sleep 0.5
xdotool key Return
fetched="$work/c/home/.local/share/qingdengge/books/$(record .title)"
wait_until "the book fetched" yes eval '[ -f "$fetched" ] && echo yes'
cmp "$work/a/凡人.txt" "$fetched" || fail "the fetched book is not the office's file"
shown() { # the whole text of the view, copied as a user does
    on c
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.3
    printf '%s' "$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')" | md5sum
}
wait_until "the novel on screen" "$(printf '%s' "$(cat "$novel")" | md5sum)" shown
[ "$(find "$work/c/home/.local/share/qingdengge/books" -type f | wc -l)" = 1 ] || fail "more than one copy fetched"
close_as_user "$wid_c"
echo "e2e sync: ok"
