# Pieces the benchmarks of real programs share: the clock, medians, a process's processor time
# and peak memory counted with its children's, waiting until it falls idle, iconv's time for a
# file. Sourced after tests/e2e/lib.sh, which starts the desktop.
# shellcheck shell=bash

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The median of the numbers given (of an even count, the lower middle one).
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

# A process and every process below it (an editor's helpers, a bus it started).
process_tree() { # pid
    local tree=("$1") i=0
    while [ "$i" -lt "${#tree[@]}" ]; do
        # shellcheck disable=SC2207 # process ids, one word each
        tree+=($(cat /proc/"${tree[$i]}"/task/*/children 2>/dev/null || true))
        i=$((i + 1))
    done
    echo "${tree[@]}"
}

tick_ms=$((1000 / $(getconf CLK_TCK)))

# Processor time of a process and its children (threads that ended included), in ms.
cpu_ms() { # pid
    local p ticks total=0
    for p in $(process_tree "$1"); do
        ticks=$(awk '{ print $14 + $15 }' /proc/"$p"/stat 2>/dev/null || true)
        total=$((total + ${ticks:-0}))
    done
    echo $((total * tick_ms))
}

# Peak resident memory of a process and its children (their VmHWM added up), in KB.
peak_kb() { # pid
    local p kb total=0
    for p in $(process_tree "$1"); do
        kb=$(awk '/^VmHWM/ { print $2 }' /proc/"$p"/status 2>/dev/null || true)
        total=$((total + ${kb:-0}))
    done
    echo "$total"
}

# Waits until a process and its children use no processor time over 100 ms and prints when
# that quiet began (ms); fails once the seconds given (600 unless told) have passed.
wait_until_idle() { # pid [seconds]
    local before after deadline=$(($(now_ms) + ${2:-600} * 1000))
    after=$(cpu_ms "$1")
    while :; do
        before=$after
        sleep 0.1
        after=$(cpu_ms "$1")
        [ "$after" = "$before" ] && break
        [ "$(now_ms)" -lt "$deadline" ] || return 1
    done
    echo $(($(now_ms) - 100))
}

# The time iconv takes to convert the file from GB18030 to UTF-16, the reader's own text form.
iconv_ms() { # file
    local start
    start=$(now_ms)
    iconv -f GB18030 -t UTF-16LE "$1" >/dev/null 2>&1 || true # a cut last character is no matter
    echo $(($(now_ms) - start))
}
