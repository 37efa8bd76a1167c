#!/usr/bin/env bash
# Starts the real program on a player's damaged and older files, the way a
# player meets them, and checks that every stored value, name and score
# survives, that damaged files are kept beside the mended ones, and that the
# player is told.
#   check_player_files.sh BUILD_BIN_DIR
# Runs on the display in $DISPLAY when one is set (Xvfb), else offscreen.
set -euo pipefail
bin=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
pid=
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; [[ -n "${KEEP_WORK:-}" ]] || rm -rf "$work"' EXIT

# A program folder of its own, run in place, so that its scores folder can be
# played with; the data folders are linked, the program and modules copied.
program=$work/program
mkdir -p "$program"
for f in "$bin"/ostakpro "$bin"/*.so; do cp "$f" "$program/"; done
for d in pics sound music languages help; do ln -s "$bin/$d" "$program/$d"; done
home=$work/home
config="$home/.config/Orvane Group/Orvane Stakkal Pro.conf"
user_scores="$home/.local/share/Orvane Group/Orvane Stakkal Pro/scores"
mkdir -p "$(dirname "$config")" "$user_scores"

run() {
  local log=$work/run.log
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$work" \
    ${DISPLAY:+DISPLAY=$DISPLAY} QT_QPA_PLATFORM="${DISPLAY:+xcb}${DISPLAY:-offscreen}" \
    OSTAK_BENCH=1 "$program/ostakpro" >"$log" 2>&1 &
  pid=$!
  for i in $(seq 1 300); do
    grep -q 'OSTAK_BENCH painted' "$log" && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended: $(tail -20 "$log")"
    # The player answers the message that no game pad is there.
    [[ -n "${DISPLAY:-}" && $((i % 10)) == 9 ]] && xdotool key Return 2>/dev/null
    sleep 0.1
  done
  grep -q 'OSTAK_BENCH painted' "$log" || fail "the program did not come up: $(tail -5 "$log")"
  # The device modules come in after the first paint, and the notices with
  # them: on a busy machine that takes a while.
  for _ in $(seq 1 600); do grep -q 'OSTAK_BENCH devices in' "$log" && break; sleep 0.1; done
  sleep 1; [[ -n "${KEEP_LOG:-}" ]] && cp "$log" "$KEEP_LOG"
  [[ -n "${SHOT:-}" ]] && xwd -root -silent | convert xwd:- "$SHOT" 2>/dev/null || true
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}
value() { sed -n "s/^${1// /%20}=//p" "$config"; }

# A customised settings file with one damaged value, a stored game pad (none
# is plugged in here; on a display the player answers the message that says
# so) and Russian as the language.
pad=" 0"
[[ -n "${DISPLAY:-}" ]] && pad=" 1"
cat >"$config" <<INI
[General]
BackgroundColor=" 255"
DisLines=false
Fill%20Lines=true
Game%20Control="$pad"
Hint=false
Language=Russian
Play%20Music=false
Play%20Sounds=false
Quadrel%20Type=" 3"
Rotate%20Figure=right
Run%20Registry=no
Screen%20Mode=" 0"
Skin=abc
Starting%20Level=" 4"
Version%20of%20Game=1.004
INI
cp "$config" "$work/settings-before"

# No scores folder beside the program: it is made, and the table kept per
# user meanwhile comes along. Russian names in the old single-byte code page.
printf 'Mia:5000\r\n' >"$user_scores/scores2.lst"
mkdir -p "$work/pre"
printf '\xc8\xe2\xe0\xed:1200\r\n\xcd\xe5\xe8\xe7\xe2\xe5\xf1\xf2\xed\xfb\xe9:1000\r\n' >"$work/pre/scores3.lst"
for v in 900 800 700 600 500 400 300 200; do printf 'Anonymous:%s\r\n' $v >>"$work/pre/scores3.lst"; done
run
[[ -d "$program/scores" ]] || fail "the scores folder beside the program was not made"
[[ "$(cat "$program/scores/scores2.lst")" == $'Mia:5000\r' ]] || fail "the per-user table did not come along"

# Every value but the damaged one is as the player left it; only Skin changed.
diff <(grep -v '^Skin=' "$work/settings-before") <(grep -v '^Skin=' "$config") ||
  fail "the start changed values that were not damaged"
[[ "$(value Skin)" == '" 5"' ]] || fail "Skin reads $(value Skin)"
[[ -s "$config.damaged" ]] && grep -q '^Skin=abc' "$config.damaged" || fail "no copy of the damaged settings"

# The Russian table in its old code page, read as Russian, written as UTF-8.
cp "$work/pre/scores3.lst" "$program/scores/scores3.lst"
run
grep -q '^Иван:1200' "$program/scores/scores3.lst" || fail "scores3.lst: $(head -2 "$program/scores/scores3.lst")"
grep -q '^Неизвестный:1000' "$program/scores/scores3.lst" || fail "the Russian anonymous name was garbled"
grep -q '^Неизвестный:900' "$program/scores/scores3.lst" || fail "anonymous entries not in Russian"
cmp -s "$work/pre/scores3.lst" "$program/scores/scores3.lst.cp1251" || fail "no copy of the old table"

# A table saved as UTF-16 by a desktop editor, one with a stray zero byte, and
# one that is a link out of the folder.
printf 'Zo\xc3\xab:1300\r\n' >"$work/u8"
for v in 900 800 700 600 500 400 300 200 100; do printf 'Anonymous:%s\r\n' $v >>"$work/u8"; done
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/u8"; } >"$program/scores/scores3.lst"
{ cat "$work/u8"; printf '\0'; } >"$program/scores/scores4.lst"
echo 'secret:1' >"$work/outside.txt"
ln -sf "$work/outside.txt" "$program/scores/scores5.lst"
sed -i 's/^Quadrel%20Type=.*/Quadrel%20Type=" 3"/' "$config"
run
grep -q '^Zoë:1300' "$program/scores/scores3.lst" || fail "the UTF-16 table was lost"
sed -i 's/^Quadrel%20Type=.*/Quadrel%20Type=" 4"/' "$config"
SHOT=${SHOT_DIR:+$SHOT_DIR/damaged-table.png} run
grep -q '^Zoë:1300' "$program/scores/scores4.lst" || fail "the table with a zero byte was lost"
[[ -s "$program/scores/scores4.lst.damaged" ]] || fail "no copy of the damaged table"
sed -i 's/^Quadrel%20Type=.*/Quadrel%20Type=" 5"/' "$config"
run
[[ "$(cat "$work/outside.txt")" == "secret:1" ]] || fail "the file behind the link was written"
[[ ! -L "$program/scores/scores5.lst" ]] || fail "the link out of the folder is still there"

# The stored game pad survived every start without a pad.
[[ "$(value 'Game Control')" == "\"$pad\"" ]] || fail "Game Control reads $(value 'Game Control')"
echo "player's files kept: OK"
