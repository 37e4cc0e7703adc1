#!/usr/bin/env bash
# A real WebDAV server for the tests: Apache httpd with mod_dav and basic authentication on
# 127.0.0.1, with a private configuration in a folder of the caller's.
#   webdav-server.sh start FOLDER [tls]   serves FOLDER/dav as http(s)://127.0.0.1:PORT/dav/ for
#                                          the user "reader", password "secret"; PORT goes to
#                                          FOLDER/port, the certificate (tls) to FOLDER/cert.pem
#                                          (a folder served before keeps its port); FOLDER/open
#                                          is served as /open/ without a password; FOLDER/plain
#                                          is a folder of the same server without WebDAV
#   webdav-server.sh stop FOLDER          ends that server and waits until it has gone
# Exits 77 where Apache is not installed (./test installs it with the test tools).
set -euo pipefail
action="$1" folder="$(cd "$2" && pwd)" tls="${3:-}"
modules=/usr/lib/apache2/modules
httpd=/usr/sbin/apache2

stop() {
    [ -s "$folder/httpd.pid" ] || return 0
    local pid
    pid="$(cat "$folder/httpd.pid")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$folder/httpd.pid"
}

if [ "$action" = stop ]; then
    stop
    exit 0
fi
[ -x "$httpd" ] && [ -f "$modules/mod_dav_fs.so" ] || { echo "SKIP: apache2 is not installed"; exit 77; }

mkdir -p "$folder/dav" "$folder/open" "$folder/lock" "$folder/plain"
[ -f "$folder/htpasswd" ] || htpasswd -bc "$folder/htpasswd" reader secret 2>/dev/null
user_lines=""
# Run by root, Apache serves as an unprivileged user, who must be able to write the files.
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody "$folder/dav" "$folder/open" "$folder/lock"
    chmod a+x "$folder"
    chmod a+r "$folder/htpasswd"
    user_lines="User nobody
Group nogroup"
fi
tls_lines=""
scheme=http
if [ "$tls" = tls ]; then
    scheme=https
    [ -f "$folder/cert.pem" ] || openssl req -x509 -newkey rsa:2048 -nodes -days 2 \
        -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" -keyout "$folder/key.pem" -out "$folder/cert.pem" 2>/dev/null
    tls_lines="LoadModule socache_shmcb_module $modules/mod_socache_shmcb.so
LoadModule ssl_module $modules/mod_ssl.so
SSLEngine on
SSLCertificateFile \"$folder/cert.pem\"
SSLCertificateKeyFile \"$folder/key.pem\""
fi

# Started again, a server keeps its port: the reader's address stays valid.
for _ in $(seq 20); do
    port=$((20000 + RANDOM % 40000))
    [ -s "$folder/port" ] && port="$(cat "$folder/port")"
    cat > "$folder/httpd.conf" <<CONF
ServerRoot "$folder"
ServerName 127.0.0.1
Listen 127.0.0.1:$port
PidFile "$folder/httpd.pid"
ErrorLog "$folder/error.log"
CustomLog "$folder/access.log" "%r %>s"
Mutex file:$folder/lock default
$user_lines
LoadModule mpm_event_module $modules/mod_mpm_event.so
LoadModule authn_core_module $modules/mod_authn_core.so
LoadModule authn_file_module $modules/mod_authn_file.so
LoadModule authz_core_module $modules/mod_authz_core.so
LoadModule authz_user_module $modules/mod_authz_user.so
LoadModule auth_basic_module $modules/mod_auth_basic.so
LoadModule dav_module $modules/mod_dav.so
LoadModule dav_fs_module $modules/mod_dav_fs.so
$tls_lines
DavLockDB "$folder/lock/DavLock"
DocumentRoot "$folder"
<Directory />
    AllowOverride None
    Require all denied
</Directory>
<Directory "$folder/dav">
    Dav On
    AuthType Basic
    AuthName "reader"
    AuthUserFile "$folder/htpasswd"
    Require valid-user
</Directory>
<Directory "$folder/open">
    Dav On
    Require all granted
</Directory>
<Directory "$folder/plain">
    Require all granted
</Directory>
CONF
    : > "$folder/error.log"
    if "$httpd" -f "$folder/httpd.conf" -k start 2>>"$folder/error.log"; then
        for _ in $(seq 100); do
            if [ -s "$folder/httpd.pid" ] && ss -ltn "sport = :$port" | grep -q LISTEN; then
                echo "$port" > "$folder/port"
                echo "$scheme://127.0.0.1:$port/dav/"
                exit 0
            fi
            grep -q "Address already in use" "$folder/error.log" && break
            sleep 0.05
        done
        stop
    fi
    grep -q "Address already in use" "$folder/error.log" || { cat "$folder/error.log" >&2; exit 1; }
done
echo "no free port found" >&2
exit 1
