#!/bin/bash
# velmora learns a scene of the practice game from the player's own clicks,
# in Chromium on the private X server with-x11.sh gives it. velmora starts
# with an empty question file and learning on; a scripted player (xdotool,
# another XTest client) clicks each item of the first scene at its true
# place, taken from the pack's own question file. velmora must then hold one
# learned record per item, each within 3 of the truth per fingerprint number
# and within 2 pixels per coordinate. Then the game starts afresh, velmora
# starts again with only what it learned, and AutoPlay must find every item
# of the same scene with no press on nothing and none outside the game,
# while its own presses over the whole round leave the learned file as it was.
# Usage: learn_e2e.sh BIN_DIR   (under with-x11.sh)
set -u
bin=$1

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_test.sh
. "$here/e2e_test.sh"
e2e_begin learn_e2e chromium

started=$SECONDS
learned_file=$tmp/velmora/questions.learned.txt
state() { session_state "$1"; }
learned_lines() { grep -c "learned scene " "$tmp/velmora.log"; }
log_has() { grep -q "$1" "$tmp/velmora.log"; }

session_start_trap "$tmp" "$bin" || fail "the trap window did not come up"
session_start_game "$bin" "$tmp" || fail "the practice server did not start"
session_start_browser "$tmp" || fail "chromium did not show the page"
session_start_velmora "$bin" "$tmp" learn || fail "velmora's window did not come up"
session_wait_for 30 log_has "status: Learning" || fail "velmora never said it was learning"

# Where the page lies on the screen: a press on the page beside the game
# picture is reported in page pixels (and is no find for velmora to learn).
side_x=930 side_y=300
xdotool mousemove --sync "$side_x" "$side_y" click 1
outside_at() { grep -E "outside: press outside the game at" "$tmp/practice.log" | tail -n 1 |
  sed -E 's/.* at \(?(-?[0-9]+),(-?[0-9]+)\)?.*/\1 \2/'; }
session_wait_for 5 test -n "$(outside_at)" || fail "the press beside the game was not reported"
read -r page_x page_y < <(outside_at)
dx=$((side_x - page_x)) dy=$((side_y - page_y))

# The start dialog's button, then the scene.
read -r _ start <<<"$(curl -sf "${session_url}state" | grep '^buttons ')"
xdotool mousemove --sync $((dx + ${start%,*})) $((dy + ${start#*,})) click 1
on_scene() { [ "$(state screen)" = scene ]; }
session_wait_for 5 on_scene || fail "the start dialog's button did not open the scene"
read -r _ origin <<<"$(curl -sf "${session_url}state" | grep '^scene_origin ')"
ox=$((dx + ${origin%,*})) oy=$((dy + ${origin#*,}))
# velmora finds the game anew on the scene and scans it before the first find.
session_wait_for 10 log_has "learning on scene " || fail "velmora never learned on the scene"

# The first scene's items and their true places, from the pack's question file.
scene=$(head -n 1 "$bin/mps.txt" | cut -d: -f1)
truth=$tmp/truth.txt
awk -v s="$scene:" 'index($0, s) == 1 { key = substr($0, length(s) + 1); getline
  if (key ~ /^[0-9,]+$/ && split(key, f, ",") == 6) { gsub(/[()\r]/, ""); print key, $0 } }' \
  "$bin/questions.txt" >"$truth"
items=$(wc -l <"$truth")
[ "$items" -gt 0 ] || fail "no item of $scene in $bin/questions.txt"

# The player finds each item in turn, waiting for velmora to see it go.
n=0
while read -r _ place; do
  n=$((n + 1))
  xdotool mousemove --sync $((ox + ${place%,*})) $((oy + ${place#*,})) click 1
  learned_n() { [ "$(learned_lines)" -ge "$n" ]; }
  session_wait_for 5 learned_n || fail "velmora learned nothing from find $n"
done <"$truth"
[ "$(state items_found)" -eq "$items" ] || fail "the player found $(state items_found) of $items items"
sleep 1 # one more scan: the dialog after the scene learns nothing more
[ "$(learned_lines)" -eq "$items" ] || fail "velmora learned $(learned_lines) records for $items finds"

# One record per item, near the truth.
[ -s "$learned_file" ] || fail "no $learned_file"
records=$(grep -c "^$scene:" "$learned_file")
[ "$records" -eq "$items" ] || fail "$records learned records for $items items"
bad=$(awk -v s="$scene:" '
  NR == FNR { truth[NR] = $0; count = NR; next }
  index($0, s) == 1 { key = substr($0, length(s) + 1); getline; gsub(/[()\r]/, "")
    split(key, f, ","); split($0, p, ",")
    for (i = 1; i <= count; i++) {
      split(truth[i], t, " "); split(t[1], tf, ","); split(t[2], tp, ",")
      ok = 1
      for (k = 1; k <= 6; k++) { d = f[k] - tf[k]; if (d < -3 || d > 3) ok = 0 }
      for (k = 1; k <= 2; k++) { d = p[k] - tp[k]; if (d < -2 || d > 2) ok = 0 }
      if (ok) { hits[i]++; next }
    }
    print "no item matches " key " at " $0 }
  END { for (i = 1; i <= count; i++) if (hits[i] != 1) print "item " truth[i] " learned " hits[i] + 0 " times" }
  ' "$truth" "$learned_file")
[ -z "$bad" ] || fail "learned records off the truth: $bad"
learn_took=$((SECONDS - started))

# The same scene again, played by velmora from the learned file alone.
sum=$(md5sum <"$learned_file")
kill -- "-$session_velmora" 2>/dev/null
wait "$session_velmora" 2>/dev/null
curl -sf "${session_url}restart" >/dev/null || fail "the practice game did not restart"
mv "$tmp/velmora.log" "$tmp/velmora-learning.log"
session_start_velmora "$bin" "$tmp" learn || fail "velmora's window did not come up again"
session_wait_for 30 log_has "status: Learning" || fail "velmora did not find the game again"
log_has "and $items learned ones" || fail "velmora did not load the $items learned records"
trapped_before=$(grep -cE '^(press|release) ' "$tmp/trap.txt")
# Its window moves beside the game's once it has found it; a click that came
# before the window manager moved it is made again.
session_wait_for 5 log_has "velmora moves beside the game window"
for _ in 1 2 3; do
  sleep 0.5
  read -r x y < <(session_autoplay_button)
  xdotool mousemove --sync "$x" "$y" click 1
  session_wait_for 3 log_has "status: Playing" && break
done
log_has "status: Playing" || fail "AutoPlay did not start (pressed at $x,$y)"
all_found() { [ "$(state items_found)" -ge "$items" ]; }
session_wait_for 40 all_found || fail "AutoPlay found $(state items_found) of $items items"
# The rest of the round too: no screen of it may teach velmora anything.
round_done() { [ "$(state rounds_finished)" -ge 1 ]; }
session_wait_for 120 round_done || fail "AutoPlay did not finish the round (at the $(state screen) screen)"
misses=$(state missed_presses)
outside=$(state outside_presses)
trapped=$(($(grep -cE '^(press|release) ' "$tmp/trap.txt") - trapped_before))
echo "learn_e2e: $items items of $scene learned by hand in ${learn_took}s, found again by" \
  "AutoPlay with the rest of the round; $misses presses on nothing, $outside outside the game, trap: $trapped;" \
  "${SECONDS}s in all"
[ "$misses" -eq 0 ] || fail "$misses AutoPlay presses on nothing"
[ "$outside" -eq 0 ] || fail "$outside AutoPlay presses outside the game"
[ "$trapped" -eq 0 ] || fail "$trapped presses reached the trap beneath the browser"
[ "$(md5sum <"$learned_file")" = "$sum" ] || fail "AutoPlay's own presses changed the learned file"
grep -q "learned scene " "$tmp/velmora.log" && fail "velmora learned from its own presses"

echo "learn_e2e: PASS"
