#!/usr/bin/env bash
# Reading aloud on the real binary through a real speech-dispatcher, started here with a
# configuration and a socket of its own (SPEECHD_ADDRESS), its sound going nowhere (libao's
# null driver). Without a server the reader says what to install. With Debian's own espeak-ng
# module it reads on, sentence after sentence. With a voice that runs espeak-ng into a file and
# notes each sentence it is given: Ctrl+Shift+R reads from the caret, the sentence read is the
# one selected (copied with Ctrl+C and read back with xclip), the place kept follows the page,
# it goes on hidden in the notification area, and the boss key silences it until pressed
# again, with no sentence skipped.
source "$(dirname "$0")/lib.sh"

start_desktop
start_tray
install_program
echo "default_driver=null" > "$HOME/.libao"
said="$work/said.txt"

# A speech server of its own with one output module: speech_server NAME BINARY [MODULE CONF]
# (the module's configuration from standard input when none is named).
speech_server() {
    speechd="$work/speechd-$1"
    mkdir -p "$speechd/modules" "$speechd/log"
    printf '%s\n' "AddModule \"$1\" \"$2\" \"$1.conf\"" "DefaultModule $1" 'DefaultLanguage "zh"' \
        'AudioOutputMethod "libao"' "LogDir \"$speechd/log\"" > "$speechd/speechd.conf"
    if [ -n "${3:-}" ]; then cp "$3" "$speechd/modules/$1.conf"; else cat > "$speechd/modules/$1.conf"; fi
    speech-dispatcher -s -t 0 -C "$speechd" -c unix_socket -S "$speechd/socket" \
        -L "$speechd/log" >"$speechd/out.log" 2>&1 &
    pids+=($!)
    speechd_pid=$!
    for _ in $(seq 100); do [ -S "$speechd/socket" ] && break; sleep 0.1; done
    [ -S "$speechd/socket" ] || fail "speech-dispatcher did not start: $(cat "$speechd/out.log")"
    export SPEECHD_ADDRESS="unix_socket:$speechd/socket"
}

stop_speech_server() {
    kill "$speechd_pid" 2>/dev/null || true
    wait "$speechd_pid" 2>/dev/null || true
}

novel="$work/朗读.txt"
python3 - "$novel" <<'PY'
import sys
lines = ["　　第%d句灯下读书。" % i for i in range(400)]
open(sys.argv[1], "w", encoding="gb18030", newline="").write("\r\n".join(lines) + "\r\n")
PY
printf '[readAloud]\nrate=1\n' > "$work/app/qingdengge.ini"
# The place the history keeps for the novel, as the reader writes it while the user reads.
kept() { dd if="$work/app/Lishi.ly" bs=1 skip=315 count=15 2>/dev/null | tr -d ' '; }
said_count() { [ -f "$said" ] && wc -l < "$said" || echo 0; }
sentence() { echo "第$1句灯下读书。"; } # speech-dispatcher turns a full-width comma into ","

# No server to reach: a notice says what to install, and nothing reads.
export SPEECHD_ADDRESS="unix_socket:$work/no-server"
start_program "$novel"
wid=$(wait_for_window)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
sleep 0.5
xdotool key --clearmodifiers ctrl+shift+r
wait_for_question "提醒"
xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
xdotool key --clearmodifiers Return
close_as_user "$wid" || fail "exit status $?"

# A server that takes the connection and never answers, as speech-dispatcher does when stuck on
# a sound output it cannot open: the window does not wait on it. A notice comes within
# seconds, asking again gives one again without a second wait, and the reader closes.
python3 - "$work/hung.sock" <<'PY' &
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(8)
held = []
while True:
    held.append(server.accept()[0])
PY
pids+=($!)
wait_until "the hung server listening" yes bash -c "[ -S '$work/hung.sock' ] && echo yes"
export SPEECHD_ADDRESS="unix_socket:$work/hung.sock"
start_program "$novel"
wid=$(wait_for_window)
for attempt in 1 2; do
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
    sleep 0.5
    xdotool key --clearmodifiers ctrl+shift+r
    question="" # the engine is waited for 8 s at most
    for _ in $(seq 200); do
        question=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^提醒$' 2>/dev/null | head -n1 || true)
        [ -n "$question" ] && break
        sleep 0.1
    done
    [ -n "$question" ] || fail "no notice with a hung speech server ($attempt)"
    xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers Return
    wait_until "the notice closed ($attempt)" "" bash -c \
        "xdotool search --all --onlyvisible --pid $app_pid --name '^提醒\$' 2>/dev/null || true"
done
close_as_user "$wid" || fail "exit status $? after a hung speech server"

# Debian's espeak-ng module, as a desktop has it: it reads on from the first sentence.
speech_server espeak-ng sd_espeak-ng /etc/speech-dispatcher/modules/espeak-ng.conf
start_program "$novel"
wid=$(wait_for_window)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
sleep 0.5
xdotool key --clearmodifiers ctrl+shift+r
# The number of the sentence selected, as Ctrl+C copies it, past the second.
wait_until "reading on with espeak-ng" yes bash -c "
    xdotool key --clearmodifiers ctrl+c; sleep 0.2
    n=\$(xclip -o -selection clipboard 2>/dev/null | sed -n 's/^第\\([0-9]*\\)句.*/\\1/p')
    [ \"\${n:-0}\" -ge 2 ] && echo yes"
[ -z "$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^提醒$" 2>/dev/null)" ] ||
    fail "a notice instead of reading with espeak-ng"
close_as_user "$wid" || fail "exit status $?"
stop_speech_server

# A voice writing into a file and noting what it is given; the novel from its start again.
rm -f "$work/app/Lishi.ly" "$work/app/Options.ini"
speech_server espeak-ng-file sd_generic <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $said; espeak-ng -v \$VOICE -s \$RATE -p \$PITCH -w $work/said.wav \\'\$DATA\\'"
GenericCmdDependency "espeak-ng"
AddVoice "zh" "MALE1" "cmn"
DefaultVoice "cmn"
GenericLanguage "zh" "cmn" "utf-8"
GenericRateAdd 160
GenericRateMultiply 160
GenericRateForceInteger 1
GenericPitchAdd 50
GenericPitchMultiply 50
GenericPitchForceInteger 1
CONF
start_program "$novel"
wid=$(wait_for_window)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
sleep 0.5
xdotool key --clearmodifiers ctrl+shift+r
wait_until "three sentences said" yes bash -c "[ \$(wc -l < '$said' 2>/dev/null || echo 0) -ge 3 ] && echo yes"
[ "$(head -n3 "$said")" = "$(printf '%s\n' "$(sentence 0)" "$(sentence 1)" "$(sentence 2)")" ] ||
    fail "not read from the caret, in order: $(head -n3 "$said")"

# Hidden in the notification area (a double click on the text), it reads on.
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2)) click --repeat 2 --delay 80 1
wait_until "the reader hidden" "IsUnMapped" bash -c "xwininfo -id $wid | sed -n 's/.*Map State: //p'"
before=$(said_count)
wait_until "reading on while hidden" yes bash -c "[ \$(wc -l < '$said') -ge $((before + 5)) ] && echo yes"

# The boss key silences it; nothing more is said until it is pressed again, then it goes on
# with the sentence it broke off or the next one: none is skipped.
xdotool key --clearmodifiers ctrl+alt+z
sleep 1
held=$(said_count)
last=$(tail -n1 "$said")
sleep 2
[ "$(said_count)" = "$held" ] || fail "still reading under the boss key: $(tail -n2 "$said")"
xdotool key --clearmodifiers ctrl+alt+z
wait_until "reading again after the boss key" yes bash -c "[ \$(wc -l < '$said') -gt $held ] && echo yes"
next=$(sed -n "$((held + 1))p" "$said")
n=${last#第}; n=${n%%句*}
[ "$next" = "$last" ] || [ "$next" = "$(sentence $((n + 1)))" ] ||
    fail "after the boss key '$next' followed '$last'"

# Back on screen, far enough for the page to have turned.
press_tray_icon 1
wid=$(wait_for_window)
wait_until "read past the first page" yes bash -c "[ \$(wc -l < '$said') -ge 60 ] && echo yes"

# Stopped, the sentence selected is the one read last (or, had the stop come between two, the
# one about to be read), and Ctrl+C copies it.
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+shift+r
sleep 1
stopped=$(said_count)
last=$(tail -n1 "$said")
xdotool key --clearmodifiers ctrl+c
selected=$(xclip -o -selection clipboard 2>/dev/null || true)
n=${last#第}; n=${n%%句*}
[ "$selected" = "$last" ] || [ "$selected" = "$(sentence $((n + 1)))" ] ||
    fail "selected '$selected', read last '$last'"
sleep 1.5
[ "$(said_count)" = "$stopped" ] || fail "still reading after Ctrl+Shift+R"
# The place kept is the page read, written once it settles.
wait_until "the place kept past the first page" yes \
    bash -c "p=\$(dd if='$work/app/Lishi.ly' bs=1 skip=315 count=15 2>/dev/null | tr -d ' '); [ -n \"\$p\" ] && [ \"\$p\" -gt 300 ] && echo yes"
place=$(kept)
[ "$place" -le "$(python3 -c "import sys; t=open(sys.argv[1], encoding='gb18030', newline='').read(); print(t.index(sys.argv[2]))" "$novel" "$selected")" ] ||
    fail "the place kept ($place) is past the sentence selected"

close_as_user "$wid" || fail "exit status $?"
echo "e2e read_aloud: ok"
