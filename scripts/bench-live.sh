#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The live results server beside nginx on the loopback interface: both serve the
# same bytes (the page and "/standings.json" of a 162-row meet), both are asked by
# the same client (wrk) with 8 and then 64 keep-alive connections, and the answers
# per second are printed side by side with their ratio (target: at least 0.5).
# nginx is started here from a configuration written here, on a loopback port, and
# stopped at the end; so is the server.
#
# Usage: scripts/bench-live.sh [build-directory] [seconds per run]
# (VAULTRIX_BENCH_ROUNDS: how many times each pair is measured, 3 unless set)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-5}
driver="$build/bench/vaultrix_bench_live_server"
for tool in wrk nginx; do
    if ! command -v "$tool" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$tool" ]; then
        echo "$tool is not installed: scripts/vaultrix.sh bench installs it." >&2
        exit 1
    fi
done
[ -x "$driver" ] || { echo "No $driver: build the benchmarks first." >&2; exit 1; }
nginx=$(command -v nginx || echo /usr/sbin/nginx)

scratch=$(mktemp -d)
chmod 755 "$scratch"
server_pid=""
nginx_pid=""
# A server ended by its signal waits with status 143; that is no failure of the run.
cleanup() {
    [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# The server: it writes what it serves into www/ and prints its port. wrk's
# connections all come from 127.0.0.1, so the server allows that address as many
# connections as wrk opens.
mkfifo "$scratch/hold"
"$driver" "$scratch/www" 162 <"$scratch/hold" >"$scratch/port" &
server_pid=$!
exec 3>"$scratch/hold"
for _ in $(seq 100); do [ -s "$scratch/port" ] && break; sleep 0.1; done
port=$(head -n1 "$scratch/port")
chmod -R a+rX "$scratch/www"

# A free loopback port for nginx.
nginx_port=0
for candidate in $(seq 18180 18280); do
    if ! (exec 4<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
        nginx_port=$candidate
        break
    fi
done
mkdir -p "$scratch/temp"
cat >"$scratch/nginx.conf" <<CONF
worker_processes 2;
pid $scratch/nginx.pid;
error_log $scratch/error.log;
$( [ "$(id -u)" -eq 0 ] && echo "user root;" )
events { worker_connections 1024; }
http {
    access_log off;
    sendfile on;
    tcp_nodelay on;
    keepalive_timeout 5;
    keepalive_requests 1000000;
    client_body_temp_path $scratch/temp/body;
    proxy_temp_path $scratch/temp/proxy;
    fastcgi_temp_path $scratch/temp/fastcgi;
    uwsgi_temp_path $scratch/temp/uwsgi;
    scgi_temp_path $scratch/temp/scgi;
    types { text/html html; application/json json; }
    server {
        listen 127.0.0.1:$nginx_port;
        root $scratch/www;
        index index.html;
    }
}
CONF
# At the priority the program's own server threads take (niceness 10, batch), so
# that both meet the computer's other work alike.
nice -n 10 chrt --batch 0 "$nginx" -p "$scratch" -c "$scratch/nginx.conf" -e "$scratch/error.log" \
    -g 'daemon off;' &
nginx_pid=$!
for _ in $(seq 50); do (exec 4<>"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null && break; sleep 0.1; done

# The same bytes from both, or the comparison means nothing.
for path in / /standings.json; do
    ours=$(\
           exec 5<>"/dev/tcp/127.0.0.1/$port"; printf 'GET %s HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n' "$path" >&5; \
           sed '1,/^\r$/d' <&5 | md5sum)
    theirs=$(exec 5<>"/dev/tcp/127.0.0.1/$nginx_port"; printf 'GET %s HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n' "$path" >&5; \
             sed '1,/^\r$/d' <&5 | md5sum)
    if [ "$ours" != "$theirs" ]; then
        echo "$path: nginx serves other bytes than the live results server" >&2
        exit 1
    fi
done

# Answers per second; none may be other than 200.
rate() {
    local output
    output=$(wrk -t2 -c"$2" -d"${seconds}s" "$1")
    if grep -q 'Non-2xx' <<<"$output"; then
        echo "$1 with $2 connections: $(grep 'Non-2xx' <<<"$output")" >&2
        exit 1
    fi
    awk '/^Requests\/sec:/ { printf "%d", $2 }' <<<"$output"
}
# Each pair measured in turn, rounds times, and the median of each side taken, so
# that the computer's other work weighs on both alike.
rounds=${VAULTRIX_BENCH_ROUNDS:-3}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%-16s %11s %13s %9s %7s\n' path connections "vaultrix/s" "nginx/s" ratio
for path in /standings.json /; do
    for connections in 8 64; do
        ours_all=""
        theirs_all=""
        for _ in $(seq "$rounds"); do
            ours_all+="$(rate "http://127.0.0.1:$port$path" "$connections")"$'\n'
            theirs_all+="$(rate "http://127.0.0.1:$nginx_port$path" "$connections")"$'\n'
        done
        ours=$(printf '%s' "$ours_all" | median)
        theirs=$(printf '%s' "$theirs_all" | median)
        ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
        verdict=$(awk -v r="$ratio" 'BEGIN { print (r >= 0.5 ? "met" : "MISSED") }')
        printf '%-16s %11d %13d %9d %7s  target >= 0.5 %s\n' "$path" "$connections" "$ours" \
               "$theirs" "$ratio" "$verdict"
    done
done
exec 3>&-
