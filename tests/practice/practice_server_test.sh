#!/bin/bash
# The practice server on a free port: the page and the picture are served,
# a malformed press gets status 400 and a log line and changes nothing, a
# good press counts, and a missing pack stops the server with a message.
# Usage: practice_server_test.sh BIN_DIR
set -u
bin=$1
tmp=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "practice_server_test: FAIL: $*" >&2; cat "$tmp/log" >&2; exit 1; }

"$bin/velmora-practice" --port 0 --port-file "$tmp/port" --log "$tmp/log" >/dev/null 2>&1 &
server=$!
for _ in $(seq 1 100); do [ -s "$tmp/port" ] && break; sleep 0.1; done
[ -s "$tmp/port" ] || fail "the server did not start"
url="http://127.0.0.1:$(cat "$tmp/port")"
status() { curl -s -o /dev/null -w '%{http_code}' -X "$1" "$url$2"; }
state() { curl -sf "$url/state" | awk -v k="$1" '$1 == k { print $2 }'; }

[ "$(status GET /)" = 200 ] || fail "no page"
curl -sf "$url/screen.bmp" -o "$tmp/screen.bmp" || fail "no picture"
[ "$(head -c 2 "$tmp/screen.bmp")" = BM ] || fail "the picture is no BMP"

# Malformed presses: each refused with 400 and a log line, the game untouched.
for bad in "/press?x1=10&y1=10&x2=10" "/press?x1=1e3&y1=0&x2=0&y2=0" "/press?x1=&y1=1&x2=1&y2=1" \
  "/outside?x=5" "/zoom?percent=9000"; do
  [ "$(status POST "$bad")" = 400 ] || fail "$bad was not refused"
done
[ "$(grep -c "bad .*request" "$tmp/log")" -eq 5 ] || fail "not every refusal was logged"
[ "$(status GET /nowhere)" = 404 ] || fail "an unknown path was served"
[ "$(state presses)" = 0 ] || fail "a refused press was counted"
[ "$(state screen)" = start-dialog ] || fail "a refused press moved the game on"
[ "$(state page_zoom)" = 0 ] || fail "a refused zoom was taken"
[ "$(status POST "/zoom?percent=125")" = 200 ] && [ "$(state page_zoom)" = 125 ] ||
  fail "the page's zoom was not taken"

# A good press on nothing counts and costs nothing below zero.
[ "$(status POST "/press?x1=5&y1=5&x2=5&y2=5")" = 200 ] || fail "a good press was refused"
[ "$(state presses)" = 1 ] && [ "$(state missed_presses)" = 1 ] || fail "the press was not counted"
kill "$server"; wait "$server" 2>/dev/null; server=""

if "$bin/velmora-practice" --port 0 --pack "$tmp/no-pack" >"$tmp/out" 2>&1; then
  fail "the server ran without a pack"
fi
grep -q "no pack in $tmp/no-pack" "$tmp/out" || fail "no word on the missing pack: $(cat "$tmp/out")"
echo "practice_server_test: PASS"
