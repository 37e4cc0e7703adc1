# Real WebDAV servers for end-to-end runs (sourced after lib.sh): Apache on 127.0.0.1, started
# in folders of the run's own and stopped with it.
webdav="$(dirname "${BASH_SOURCE[0]}")/../webdav/webdav-server.sh"
webdav_folders=()
chmod a+x "$work" # Apache, run by root, serves as another user who must reach the folder

stop_webdav_servers() {
    for folder in "${webdav_folders[@]}"; do bash "$webdav" stop "$folder"; done
    cleanup
}
trap stop_webdav_servers EXIT

start_webdav() { # folder [tls]
    mkdir -p "$1"
    webdav_folders+=("$1")
    local status=0
    bash "$webdav" start "$@" >/dev/null || status=$?
    [ "$status" -eq 77 ] && { echo "SKIP: apache2 is not installed"; exit 77; }
    [ "$status" -eq 0 ] || fail "the WebDAV server did not start: $(cat "$1/error.log")"
}
