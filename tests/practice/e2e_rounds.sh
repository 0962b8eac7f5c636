# shellcheck shell=bash
# Sourced by the end-to-end tests that play the practice game in a browser:
# the start with the page zoomed to 125 percent, the rounds played, and the
# check that velmora's statistics equal the game's own counts with no press
# outside the game and none on nothing. The caller sources e2e_test.sh and
# calls e2e_begin first.
#
#   e2e_start_zoomed BROWSER_START  trap, server, the browser (a session_start_*
#                                   function), zoom to 125, velmora, AutoPlay, and
#                                   the zoom back at 100; sets e2e_started
#   e2e_play_rounds ROUNDS LIMIT_S  plays until both sides count ROUNDS rounds,
#                                   then checks the counts; prints what it saw

e2e_zoom_is() { [ "$(session_state page_zoom)" = "$1" ]; }

e2e_start_zoomed() {
  local start_browser=$1
  session_start_trap "$tmp" "$bin" || e2e_fail "the trap window did not come up"
  session_start_game "$bin" "$tmp" || e2e_fail "the practice server did not start"
  "$start_browser" "$tmp" || e2e_fail "the browser did not show the page"
  session_zoom_in
  session_wait_for 20 e2e_zoom_is 125 ||
    e2e_fail "the page never showed at 125 percent (it reports $(session_state page_zoom))"
  session_start_velmora "$bin" "$tmp" private || e2e_fail "velmora's window did not come up"
  session_autoplay || e2e_fail "velmora did not find the game, or AutoPlay did not start"
  grep -q "zoom reset sent" "$tmp/velmora.log" || e2e_fail "velmora found the game without a zoom reset"
  session_wait_for 5 e2e_zoom_is 100 || e2e_fail "the page is at $(session_state page_zoom) percent"
  e2e_started=$SECONDS
}

e2e_play_rounds() {
  local rounds=$1 limit=$2
  local end=$((SECONDS + limit)) done_rounds counted
  while [ $SECONDS -lt $end ]; do
    done_rounds=$(session_state rounds_finished)
    counted=$(grep -c "STATS Rounds: " "$tmp/velmora.log")
    if [ "${done_rounds:-0}" -ge "$rounds" ] && [ "$counted" -ge "$rounds" ]; then
      break
    fi
    kill -0 "$session_velmora" 2>/dev/null || e2e_fail "velmora ended by itself"
    sleep 1
  done
  local took=$((SECONDS - e2e_started))
  [ "$(session_state rounds_finished)" -ge "$rounds" ] ||
    e2e_fail "the game finished $(session_state rounds_finished) of $rounds rounds in ${limit}s"

  local stats hiscore tokens
  stats=$(grep "STATS Rounds: $rounds " "$tmp/velmora.log" | head -n 1)
  [ -n "$stats" ] || e2e_fail "velmora counted no round $rounds (its last: $(grep 'STATS' "$tmp/velmora.log" | tail -n 1))"
  hiscore=$(sed -E 's/.*HiScore: ([0-9]+).*/\1/' <<<"$stats")
  tokens=$(sed -E 's/.* Tokens: ([0-9]+).*/\1/' <<<"$stats")

  # The game's counts at the moment velmora saw round $rounds end.
  local best game_tokens misses outside trapped solved
  best=$(grep -E "round [0-9]+ ends with score" "$tmp/practice.log" | head -n "$rounds" |
    sed -E 's/.*ends with score ([0-9]+).*/\1/' | sort -n | tail -n 1)
  game_tokens=$(grep -E "round [0-9]+ ends with score" "$tmp/practice.log" | head -n "$rounds" |
    sed -E 's/.* and ([0-9]+) tokens.*/\1/' | awk '{ s += $1 } END { print s + 0 }')
  misses=$(grep -c '^[0-9:]* nothing: ' "$tmp/practice.log")
  outside=$(grep -c '^[0-9:]* outside: ' "$tmp/practice.log")
  trapped=$(grep -cE '^(press|release) ' "$tmp/trap.txt")
  solved=$(session_state minigames_solved)

  echo "$e2e_name: $rounds rounds in ${took}s; game: best score $best, tokens $game_tokens," \
    "$(session_state items_found) items, $solved mini-games, $(session_state presses) presses," \
    "$misses on nothing, $outside outside the game; trap: $trapped; velmora: $stats"

  [ "$trapped" -eq 0 ] || e2e_fail "$trapped presses reached the trap beneath the browser"
  [ "$outside" -eq 0 ] || e2e_fail "$outside presses on the page outside the game"
  [ "$misses" -eq 0 ] || e2e_fail "$misses presses on nothing in the game"
  [ "$solved" -ge $((8 * rounds)) ] || e2e_fail "only $solved mini-games solved"
  [ "$hiscore" = "$best" ] || e2e_fail "velmora's HiScore $hiscore, the game's best round $best"
  [ "$tokens" = "$game_tokens" ] || e2e_fail "velmora's Tokens $tokens, the game gave $game_tokens"
}
