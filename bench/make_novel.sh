#!/usr/bin/env bash
# Writes a GB18030 novel of about SIZE_MB megabytes to PATH: make_novel.sh SIZE_MB PATH [whole]
# It is cut to exactly SIZE_MB MiB, unless "whole" asks to keep its last chapter whole.
set -euo pipefail
size_mb="$1"
out="$2"
keep_whole="${3:-}"
line='　　夜深了，青灯下的书页翻了又翻，窗外的风吹过竹林，沙沙作响。他放下笔，揉了揉眼睛，'
# A block of whole chapters, converted once, then repeated.
block="$out.block"
for n in $(seq 256); do
    printf '第%s章\r\n' "$n"
    for i in $(seq 40); do printf '%s第%s段。\r\n' "$line" "$i"; done
done | iconv -f utf-8 -t gb18030 > "$block"
target=$((size_mb * 1024 * 1024))
: > "$out"
while [ "$(stat -c %s "$out")" -lt "$target" ]; do cat "$block" >> "$out"; done
rm -f "$block"
[ "$keep_whole" = whole ] || truncate -s "$target" "$out"
