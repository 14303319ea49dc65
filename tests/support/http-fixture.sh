#!/usr/bin/env bash
# Starts and stops the web server and the proxy that download tests talk to, as the user
# who runs the tests, on 127.0.0.1 with free ports, everything inside one state folder.
#
# http-fixture.sh nginx <state-dir>
#   nginx serving <state-dir>/www over HTTP (port in <state-dir>/port) and HTTPS with a
#   certificate of a test CA (ca.pem; port in https-port) and with one of an unknown CA
#   (foreign-port). Requests go to access.log. /echo answers a POST with its body.
# http-fixture.sh tinyproxy <state-dir> <nginx-state-dir> [user:password]
#   tinyproxy on <state-dir>/port, logging every request to tinyproxy.log; with
#   credentials, only requests that carry them are served. Requests for hosts under
#   ".tarvo.test" go on to the nginx of <nginx-state-dir> (as a proxy request, which nginx
#   serves from its root): clients send requests for 127.0.0.1 past any proxy, so tests
#   name the server http://files.tarvo.test:<nginx port>/ to reach it through the proxy.
# http-fixture.sh stop <state-dir>
#   Stops the server started in <state-dir> by its process id and removes the folder.
set -euo pipefail

die() { echo "http-fixture: $*" >&2; exit 2; }

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

# Waits until the process itself listens on the port (another program that took the port
# first would answer a mere connection), or the process is gone.
wait_listening() {
    python3 - "$1" "$2" <<'PYTHON'
import os, sys, time
pid, port = int(sys.argv[1]), int(sys.argv[2])
local = "0100007F:%04X" % port

def listening_inodes():
    with open("/proc/net/tcp") as table:
        next(table)
        rows = (line.split() for line in table)
        return {"socket:[%s]" % row[9] for row in rows if row[1] == local and row[3] == "0A"}

def open_sockets():
    links = set()
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            links.add(os.readlink("/proc/%d/fd/%s" % (pid, fd)))
        except OSError:
            pass  # closed meanwhile
    return links

for _ in range(200):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            if stat.read().rsplit(")", 1)[1].split()[0] == "Z":
                sys.exit(1)
        if open_sockets() & listening_inodes():
            sys.exit(0)
    except OSError:
        sys.exit(1)  # the process is gone
    time.sleep(0.05)
sys.exit(1)
PYTHON
}

# Starts the command in a session of its own, its output in <dir>/stdout.log and its
# process id in <dir>/server.pid; true once every port listens, else it is stopped again.
launch() {
    local dir=$1 ports=$2 port
    shift 2
    setsid "$@" </dev/null >"$dir/stdout.log" 2>&1 &
    local pid=$!
    echo "$pid" > "$dir/server.pid"
    for port in $ports; do
        if ! wait_listening "$pid" "$port"; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            return 1
        fi
    done
}

make_certificates() {
    local dir=$1
    export OPENSSL_CONF=/dev/null
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 -subj "/CN=Tarvo Test CA" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" \
        -keyout "$dir/ca.key" -out "$dir/ca.pem" 2>/dev/null
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=127.0.0.1" \
        -keyout "$dir/server.key" -out "$dir/server.csr" 2>/dev/null
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n' > "$dir/server.ext"
    openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca.key" -CAcreateserial \
        -days 3650 -extfile "$dir/server.ext" -out "$dir/server.pem" 2>/dev/null
    # A certificate for the same address that no test trusts.
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 -subj "/CN=127.0.0.1" \
        -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
        -keyout "$dir/foreign.key" -out "$dir/foreign.pem" 2>/dev/null
}

write_nginx_config() {
    local dir=$1 port=$2 https=$3 foreign=$4 user=""
    [ "$(id -u)" -eq 0 ] && user="user root root;"
    local echo_module=/usr/lib/nginx/modules/ngx_http_echo_module.so
    local load=""
    [ -f "$echo_module" ] && load="load_module $echo_module;"
    cat > "$dir/nginx.conf" <<CONF
$load
$user
worker_processes 4;
pid "$dir/nginx.pid";
error_log "$dir/error.log" warn;
events { worker_connections 1024; }
http {
    access_log "$dir/access.log";
    client_body_temp_path "$dir/tmp/body";
    proxy_temp_path "$dir/tmp/proxy";
    fastcgi_temp_path "$dir/tmp/fastcgi";
    uwsgi_temp_path "$dir/tmp/uwsgi";
    scgi_temp_path "$dir/tmp/scgi";
    default_type application/octet-stream;
    sendfile on;
    tcp_nopush on;
    keepalive_requests 100000;
    server {
        listen 127.0.0.1:$port;
        listen 127.0.0.1:$https ssl;
        ssl_certificate "$dir/server.pem";
        ssl_certificate_key "$dir/server.key";
        root "$dir/www";
        location = /echo {
            client_body_buffer_size 1m;
            echo_read_request_body;
            echo_request_body;
        }
    }
    server {
        listen 127.0.0.1:$foreign ssl;
        ssl_certificate "$dir/foreign.pem";
        ssl_certificate_key "$dir/foreign.key";
        root "$dir/www";
    }
}
CONF
}

start_nginx() {
    local dir=$1
    command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || die "nginx is missing (scripts/install-deps.sh)"
    local nginx; nginx=$(command -v nginx || echo /usr/sbin/nginx)
    rm -rf "$dir"; mkdir -p "$dir/www" "$dir/tmp"
    make_certificates "$dir"
    for _ in 1 2 3 4 5; do
        local port https foreign
        port=$(free_port); https=$(free_port); foreign=$(free_port)
        write_nginx_config "$dir" "$port" "$https" "$foreign"
        : > "$dir/access.log"
        if launch "$dir" "$port $https $foreign" \
            "$nginx" -p "$dir" -e "$dir/error.log" -c "$dir/nginx.conf" -g "daemon off;"; then
            echo "$port" > "$dir/port"; echo "$https" > "$dir/https-port"; echo "$foreign" > "$dir/foreign-port"
            return 0
        fi
    done
    cat "$dir/error.log" >&2 || true
    die "nginx did not start"
}

start_tinyproxy() {
    local dir=$1 upstream=$2 credentials=${3:-}
    [ -f "$upstream/port" ] || die "no nginx in $upstream"
    command -v tinyproxy >/dev/null || die "tinyproxy is missing (scripts/install-deps.sh)"
    rm -rf "$dir"; mkdir -p "$dir"
    for _ in 1 2 3 4 5; do
        local port; port=$(free_port)
        {
            echo "Port $port"
            echo "Listen 127.0.0.1"
            echo "Timeout 60"
            echo "LogFile \"$dir/tinyproxy.log\""
            echo "LogLevel Info"
            echo "PidFile \"$dir/tinyproxy.pid\""
            echo "MaxClients 50"
            echo "Allow 127.0.0.1"
            echo "DisableViaHeader Yes"
            echo "Upstream http 127.0.0.1:$(cat "$upstream/port") \".tarvo.test\""
            if [ "$(id -u)" -eq 0 ]; then echo "User root"; echo "Group root"; fi
            if [ -n "$credentials" ]; then echo "BasicAuth ${credentials%%:*} ${credentials#*:}"; fi
        } > "$dir/tinyproxy.conf"
        if launch "$dir" "$port" tinyproxy -d -c "$dir/tinyproxy.conf"; then
            echo "$port" > "$dir/port"
            return 0
        fi
    done
    cat "$dir/stdout.log" >&2 || true
    die "tinyproxy did not start"
}

stop_server() {
    local dir=$1
    if [ -f "$dir/server.pid" ]; then
        local pid; pid=$(cat "$dir/server.pid")
        if kill "$pid" 2>/dev/null; then
            for _ in $(seq 1 100); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.05
            done
            kill -9 "$pid" 2>/dev/null || true
        fi
    fi
    rm -rf "$dir"
}

[ $# -ge 2 ] || die "usage: http-fixture.sh nginx|tinyproxy|stop <state-dir> [<nginx-state-dir> [user:password]]"
case "$1" in
    nginx) start_nginx "$2" ;;
    tinyproxy) start_tinyproxy "$2" "${3:-}" "${4:-}" ;;
    stop) stop_server "$2" ;;
    *) die "unknown command $1" ;;
esac
