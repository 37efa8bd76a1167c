#!/usr/bin/env bash
# The real program on files that are not what they seem: for each kind of
# file (a named pipe, a folder, a link to a device, a link out of the folder,
# unreadable, write-only, empty, far too large, zero bytes, UTF-16, random
# bytes) in place of each file it reads at start (the settings, a best-ten
# table, a language file, a sound, a tune), the program comes up within a
# bound, runs, ends by itself, loses nothing the player had, and gives the
# right notice. Run as an ordinary user (nobody, when started as root), so
# that file modes count.
#   check_file_kinds.sh BUILD_BIN_DIR [KIND...]
set -euo pipefail
bin=$(cd "$1" && pwd)
shift
kinds=("$@")
[[ ${#kinds[@]} -gt 0 ]] ||
  kinds=(regular fifo folder device outside unreadable writeonly empty huge zeros utf16 random)
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
pid=
trap '[[ -n "$pid" ]] && kill -9 "$pid" 2>/dev/null; [[ -n "${KEEP_WORK:-}" ]] || rm -rf "$work"' EXIT
as_player=()
if [[ $(id -u) == 0 ]]; then
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

# The player's own settings, away from every default.
settings_text() {
  cat <<'INI'
[General]
BackgroundColor=" 255"
DisLines=false
Fill%20Lines=true
Game%20Control=" 0"
Hint=false
Language=English
Play%20Music=true
Play%20Sounds=true
Quadrel%20Type=" 1"
Rotate%20Figure=right
Run%20Registry=no
Screen%20Mode=" 0"
Skin=" 2"
Starting%20Level=" 4"
Version%20of%20Game=1.004
INI
}
table_text() {
  printf 'Mia:5000\r\n'
  for v in 900 800 700 600 500 400 300 200 100; do printf 'Anonymous:%s\r\n' $v; done
}

# Puts a file of the kind at $1; $2 is what a sound file of it holds.
plant() {
  local path=$1 good=$2
  rm -rf "$path"
  case $kind in
    regular) cp "$good" "$path" ;;
    fifo) mkfifo "$path" ;;
    folder) mkdir "$path" ;;
    device) ln -s /dev/zero "$path" ;;
    outside) echo 'root:x:0:0:root:/root:/bin/bash' >"$work/outside-$(basename "$path")"
             ln -s "$work/outside-$(basename "$path")" "$path" ;;
    unreadable) cp "$good" "$path"; chmod 000 "$path" ;;
    writeonly) cp "$good" "$path"; chmod 200 "$path" ;;
    empty) : >"$path" ;;
    huge) truncate -s 20M "$path" ;;
    zeros) head -c 4096 /dev/zero >"$path" ;;
    utf16)
      # Text as a desktop editor saves "Unicode"; a sound or a tune byte by byte.
      local from=UTF-8
      iconv -f UTF-8 -t UTF-16LE "$good" >/dev/null 2>&1 || from=latin1
      { printf '\xff\xfe'; iconv -f "$from" -t UTF-16LE "$good"; } >"$path" ;;
    random) head -c 10240 /dev/urandom >"$path" ;;
  esac
  # What the player had, to compare with after the run (kept apart: the
  # program clears what looks like its own leftovers beside its files).
  local saved=$casedir/before/$(basename "$path")
  mkdir -p "$casedir/before"
  if [[ -f "$path" && ! -L "$path" ]]; then cp -p "$path" "$saved"; chmod 600 "$saved"; fi
}

notice() { grep -F "notice: $1" "$log" >/dev/null; }
no_notice() { ! grep -F "notice: $1" "$log" >/dev/null; }

run_kind() {
  kind=$1
  casedir=$work/$kind
  program=$casedir/program home=$casedir/home
  mkdir -p "$program" "$home"
  for f in "$bin"/ostakpro "$bin"/*.so; do cp "$f" "$program/"; done
  ln -s "$bin/pics" "$program/pics"
  for d in sound music languages help; do
    mkdir "$program/$d"
    for f in "$bin/$d"/*; do ln -s "$f" "$program/$d/"; done
  done
  mkdir -p "$program/scores" "$home/.config/Orvane Group" "$casedir/runtime"
  chmod 700 "$casedir/runtime"
  settings_text >"$casedir/settings.good"
  table_text >"$casedir/table.good"
  settings="$home/.config/Orvane Group/Orvane Stakkal Pro.conf"
  table=$program/scores/scores.lst
  plant "$settings" "$casedir/settings.good"
  plant "$table" "$casedir/table.good"
  plant "$program/languages/english.lng" "$bin/languages/english.lng"
  plant "$program/sound/Down.wav" "$bin/sound/Down.wav"
  plant "$program/music/aquarell.mid" "$bin/music/aquarell.mid"
  if [[ ${#as_player[@]} -gt 0 ]]; then chown -R -h nobody:nogroup "$casedir"; fi

  log=$casedir/run.log
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$casedir/runtime" \
    QT_QPA_PLATFORM=offscreen OSTAK_BENCH=1 OSTAK_QUIT_AFTER_MS=4000 \
    "${as_player[@]}" "$program/ostakpro" --verbose >"$log" 2>&1 &
  pid=$!
  # Each case is bounded: up within a minute, ended by itself within another.
  local up=
  for _ in $(seq 1 600); do
    grep -q 'OSTAK_BENCH painted' "$log" && { up=1; break; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n $up ]] || fail "$kind: the program did not come up: $(tail -5 "$log")"
  for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then fail "$kind: the program did not end: $(tail -5 "$log")"; fi
  local rc=0
  wait "$pid" || rc=$?
  pid=
  [[ $rc == 0 ]] || fail "$kind: the program ended with $rc: $(tail -5 "$log")"
  grep -q 'OSTAK_BENCH devices in' "$log" || fail "$kind: the sounds and music never loaded"
  chmod -R u+rwX "$casedir" 2>/dev/null || true
}

# The player's file is still there as it was, or kept beside as .damaged.
kept() {
  local path=$1 saved=$casedir/before/$(basename "$1")
  if [[ -e "$saved" ]]; then
    cmp -s "$saved" "$path" || cmp -s "$saved" "$path.damaged" ||
      fail "$kind: $(basename "$path") was lost"
  fi
}

check_settings() {
  value() { sed -n "s/^${1// /%20}=//p" "$settings"; }
  case $kind in
    regular | utf16)
      no_notice "The settings file" || fail "$kind: a notice about good settings"
      no_notice "Some settings" || fail "$kind: values reported damaged"
      [[ "$(value Skin)" == '" 2"' && "$(value Hint)" == false ]] ||
        fail "$kind: the player's settings were not kept: $(cat "$settings")"
      if [[ $kind == utf16 ]]; then
        cmp -s "$casedir/before/$(basename "$settings")" "$settings.utf-16le" || fail "$kind: no copy of the UTF-16 file"
      fi ;;
    fifo | folder | unreadable | writeonly)
      notice "The settings file $settings cannot be read" || fail "$kind: no notice for the settings"
      kept "$settings"
      [[ $kind != fifo || -p "$settings" ]] || fail "$kind: the pipe was replaced"
      [[ $kind != folder || -d "$settings" ]] || fail "$kind: the folder was replaced" ;;
    outside | device)
      # A link out of the folder is not read, nor written through.
      notice "The settings file $settings was a link" || fail "$kind: no notice for the link"
      [[ $kind == device ]] ||
        grep -q '^root:x' "$work/outside-$(basename "$settings")" || fail "$kind: the file behind the link was written" ;;
    huge | zeros | random)
      notice "The settings file $settings was damaged" || fail "$kind: no notice for the damage"
      kept "$settings" ;;
    empty) no_notice "The settings file" || fail "$kind: a notice for an empty (first) start" ;;
  esac
}

check_table() {
  case $kind in
    regular | utf16)
      grep -q '^Mia:5000' "$table" || fail "$kind: the table lost its entries: $(head -3 "$table")" ;;
    fifo | folder | unreadable | writeonly)
      notice "The best-scores file $table cannot be read" || fail "$kind: no notice for the table"
      no_notice "is not writable" || fail "$kind: the notice says not writable"
      kept "$table" ;;
    outside | device)
      notice "The best-scores file $table was a link" || fail "$kind: no notice for the table's link" ;;
    empty | huge | zeros | random)
      notice "The best-scores file $table was damaged" || fail "$kind: no notice for the damaged table"
      kept "$table" ;;
  esac
}

check_language() {
  local lng=$program/languages/english.lng
  case $kind in
    regular | utf16) no_notice "The language file" || fail "$kind: a notice about the language file" ;;
    *) notice "The language file $lng" || fail "$kind: no notice for the language file" ;;
  esac
}

check_sound() {
  if [[ $kind == regular ]]; then
    ! grep -q 'Down.wav cannot be played' "$log" || fail "$kind: the sound was refused"
  else
    grep -q 'Down.wav cannot be played' "$log" || fail "$kind: the sound was not refused"
  fi
}

for kind in "${kinds[@]}"; do
  run_kind "$kind"
  check_settings
  check_table
  check_language
  check_sound
  echo "$kind: OK"
done
echo "files that are not what they seem: OK"
