source "$(dirname "$0")/lib.sh"
start_desktop
install_program
export HOME="$work/home"; mkdir -p "$HOME"
start_program
wid=$(wait_for_window)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
t0=$(date +%s.%N)
xdotool key --clearmodifiers ctrl+o
for _ in $(seq 300); do
  q=$(xdotool search --onlyvisible --pid "$app_pid" --name '^打开' 2>/dev/null | head -n1 || true); [ -n "$q" ] && break; sleep 0.1
done
echo "open dialog after $(echo "$(date +%s.%N) - $t0" | bc)"
xwininfo -root -tree | grep -i qingdeng | head
cat "$work/app.log"
