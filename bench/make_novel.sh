#!/usr/bin/env bash
# Writes a GB18030 novel of about SIZE_MB megabytes to PATH: make_novel.sh SIZE_MB PATH [whole]
# It is cut to exactly SIZE_MB MiB, unless "whole" asks to keep its last chapter whole.
set -euo pipefail
size_mb="$1"
out="$2"
keep_whole="${3:-}"
chapter=$(for i in $(seq 40); do printf '　　夜深了，青灯下的书页翻了又翻，窗外的风吹过竹林，沙沙作响。他放下笔，揉了揉眼睛，%s。\r\n' "第${i}段"; done | iconv -f utf-8 -t gb18030)
target=$((size_mb * 1024 * 1024))
: > "$out"
n=1
while [ "$(stat -c %s "$out")" -lt "$target" ]; do
    { printf '第%s章\r\n' "$n" | iconv -f utf-8 -t gb18030; printf '%s' "$chapter"; } >> "$out"
    n=$((n + 1))
    # Grow faster once there is something to double.
    if [ "$(stat -c %s "$out")" -lt $((target / 2)) ] && [ "$n" -gt 8 ]; then cat "$out" "$out" > "$out.tmp" && mv "$out.tmp" "$out"; fi
done
[ "$keep_whole" = whole ] || truncate -s "$target" "$out"
