#!/usr/bin/env bash
# The real program as a new player starts it on a Wayland desktop (weston,
# with the pixman renderer, on a virtual X screen that gives it a keyboard)
# and on an X11 desktop (Xvfb with openbox), each with a fresh home and the
# default settings, read from screenshots as a player would look:
#   1. the well is on screen (the game window above the full-screen backdrop);
#   2. Ctrl+N starts a game and a piece is seen falling;
#   3. Ctrl+N again shows the New Game question over the game; Escape
#      closes it and Space then drops the piece: the keys are the game's again.
# Wayland runs again with full screen off; GNOME's compositor (nested, where
# it is installed) runs the first start in full screen.
#   check_desktops.sh BIN_DIR SCREEN_PROBE
# Exits 77 (skipped) with the reason where weston cannot start. SHOTS=DIR
# keeps the screenshots.
set -uo pipefail
bin=$(cd "$1" && pwd)
probe=$2
well_colour=8080ff  # the default well colour, BackgroundColor " 16744576"
skip() { echo "SKIP: $*"; exit 77; }
fail() {
  echo "FAIL ($run_name): $*" >&2
  [[ -f "$work/shot.png" ]] && cp "$work/shot.png" "${TMPDIR:-/tmp}/ostak-desktops-fail.png" &&
    echo "last screenshot: ${TMPDIR:-/tmp}/ostak-desktops-fail.png" >&2
  if [[ -f "$work/program.log" ]]; then
    echo "the program's last words:" >&2
    tail -15 "$work/program.log" >&2
    [[ -f "$work/weston.log" ]] && echo "the compositor's last words:" >&2 && tail -8 "$work/weston.log" >&2
    echo "its windows' activations:" >&2
    grep -E 'window is|backdrop is' "$work/program.log" >&2
  fi
  exit 1
}
for tool in Xvfb weston weston-screenshooter xdotool xwininfo; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"
done

work=$(mktemp -d)
pids=()
run_name=setup
compositor=
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/run" && chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run

# A virtual X screen of its own into $display: Xvfb says which display it took.
start_x() {
  local file=$work/display$1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$file" >"$work/xvfb$1.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 300); do
    [[ -s "$file" ]] && break
    sleep 0.1
  done
  [[ -s "$file" ]] || return 1
  display=:$(head -1 "$file")
}

shot() {  # the screen as the player sees it, into $work/shot.png
  rm -f "$work/shot.png" "$work"/shots/*.png
  # GNOME's compositor draws its screen into a window of the virtual X screen.
  if [[ $platform == wayland && $compositor != gnome ]]; then
    mkdir -p "$work/shots"
    (cd "$work/shots" && WAYLAND_DISPLAY=$socket timeout 60 weston-screenshooter) &&
      mv "$work"/shots/*.png "$work/shot.png" 2>/dev/null
  else
    DISPLAY=$display timeout 60 import -window root "$work/shot.png" 2>/dev/null
  fi
  [[ -f "$work/shot.png" ]] && [[ -n "${SHOTS:-}" ]] && mkdir -p "$SHOTS" &&
    cp "$work/shot.png" "$SHOTS/$run_name-$(date +%H%M%S%N).png"
  [[ -f "$work/shot.png" ]]
}
look() { shot && "$probe" "$work/shot.png" "$well_colour"; }  # "well X Y W H lowest N light M dark K"
field() { awk -v k="$1" '{for (i = 1; i < NF; i++) if ($i == k) print $(i + 1)}'; }

# Polls the screen until `test` holds for what the probe sees; a generous
# bound, so a busy machine is slow, never wrong.
seen=
wait_for() {
  local test=$1 end=$((SECONDS + 120))
  while ((SECONDS < end)); do
    kill -0 "$program" 2>/dev/null || fail "the program ended: $(tail -5 "$work/program.log")"
    seen=$(look) && eval "$test" && return 0
    sleep 0.2
  done
  return 1
}
# Keys sent before the game window is the active one go to another window.
# The program says when its windows become active (when verbose); the game
# window is ready for keys once it became active more than $1 times, is
# still, and, in full screen, came after the backdrop's own activation (a
# compositor may map the backdrop late and make it active over the game).
activations() { grep -c 'the game window is active' "$work/program.log" || true; }
keys_ready() {
  awk -v after="$1" -v full="$2" '
    /the game window is active/ { active = 1; count++ }
    /the game window is not active/ { active = 0 }
    /the backdrop is active/ { backdrop = 1; active = 0 }
    END { exit !(active && count > after && (full != "on" || backdrop)) }' "$work/program.log"
}
wait_keys() {  # after full
  local end=$((SECONDS + 120))
  while ((SECONDS < end)); do
    keys_ready "$1" "$2" && return 0
    kill -0 "$program" 2>/dev/null || fail "the program ended: $(tail -5 "$work/program.log")"
    sleep 0.2
  done
  fail "the game window never became the active one: $(tail -5 "$work/program.log")"
}
key() {  # a key from the keyboard of the desktop
  if [[ $platform == wayland ]]; then
    # The compositor's own window on the virtual screen has the keyboard;
    # focused only when it lost it, since each change of the X focus moves
    # the compositor's keyboard focus out and in again.
    if [[ $(DISPLAY=$display xdotool getwindowfocus 2>/dev/null) != $((compositor_window)) ]]; then
      DISPLAY=$display timeout 10 xdotool windowfocus --sync "$compositor_window"
      sleep 0.2
    fi
    DISPLAY=$display xdotool key "$@"
  else
    DISPLAY=$display xdotool key "$@"
  fi
}

play() {  # run_name platform full_screen
  run_name=$1
  local full=$3
  home=$work/home-$run_name
  config="$home/.config/Orvane Group/Orvane Stakkal Pro.conf"
  mkdir -p "$(dirname "$config")"
  if [[ $full == off ]]; then
    # A player who turned full screen off: the settings of the first start with that one changed.
    sed 's/^Screen%20Mode=.*/Screen%20Mode=" 0"/' "$first_config" >"$config"
  fi
  local qpa=xcb
  [[ $platform == wayland ]] && qpa=wayland
  env -u WAYLAND_DISPLAY -u QT_SCALE_FACTOR -u QT_FONT_DPI HOME="$home" \
    XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    DISPLAY="$display" ${socket:+WAYLAND_DISPLAY=$socket} QT_QPA_PLATFORM=$qpa OSTAKPRO_VERBOSE=1 \
    "$bin/ostakpro" >"$work/program.log" 2>&1 &
  program=$!
  pids+=("$program")

  # Full screen: the backdrop's black round the game window (a tenth of the
  # screen at least) and the well, in the same picture.
  local backdrop=0
  [[ $full == on ]] && backdrop=$((1024 * 768 / 10))
  wait_for '[[ $(field well <<<"$seen") != none ]] && (( $(field dark <<<"$seen") >= backdrop ))' ||
    fail "the well is not on screen$([[ $full == on ]] && echo " over the backdrop"): $seen"
  [[ $full == on && $(grep -c '^Screen%20Mode=" 1"' "$config") == 1 ]] || [[ $full == off ]] ||
    fail "the first start did not store full screen"
  wait_keys 0 "$full"
  key ctrl+n
  wait_for '(( $(field lowest <<<"$seen") > 0 ))' || fail "no piece in the well: $seen"
  local first
  first=$(field lowest <<<"$seen")
  wait_for '(( $(field lowest <<<"$seen") > first ))' || fail "the piece stays in row $first"

  local light
  light=$(field light <<<"$seen")
  key ctrl+n
  wait_for '(( $(field light <<<"$seen") > light + 10000 ))' ||
    fail "no New Game question on screen: $seen (light $light before)"
  local before
  before=$(activations)
  key Escape
  wait_for '(( $(field light <<<"$seen") < light + 5000 ))' || fail "the question stays: $seen"
  wait_keys "$before" "$full"  # the question gave the keyboard back
  key space
  wait_for '(( $(field lowest <<<"$seen") == 18 ))' || fail "Space after the question dropped nothing: $seen"
  echo "ok ($run_name): $seen"
  kill "$program"
  wait "$program" 2>/dev/null || true
}

# Wayland: weston on a virtual X screen, which gives it a seat with a keyboard.
start_x 1 || skip "Xvfb cannot start here"
socket=wayland-ostak-$$
# No on-screen keyboard: it is an input method, and one that takes the
# keyboard would take our keys (a desktop without a touch screen has none).
printf '[core]\nidle-time=0\n[input-method]\npath=\n' >"$work/weston.ini"
DISPLAY=$display weston --backend=x11-backend.so --use-pixman --debug --config="$work/weston.ini" \
  --width=1024 --height=768 --socket="$socket" >"$work/weston.log" 2>&1 &
pids+=($!)
compositor_window=
for _ in $(seq 1 600); do
  compositor_window=$(DISPLAY=$display xwininfo -root -children 2>/dev/null |
    sed -n 's/^ *\(0x[0-9a-f]*\) "Weston Compositor.*/\1/p' | head -1)
  [[ -S "$XDG_RUNTIME_DIR/$socket" && -n "$compositor_window" ]] && break
  sleep 0.1
done
[[ -S "$XDG_RUNTIME_DIR/$socket" && -n "$compositor_window" ]] ||
  skip "weston cannot start here: $(tail -3 "$work/weston.log" | tr '\n' ' ')"
# The compositor's window takes the X focus now, before the game starts:
# each change of the X focus moves the compositor's keyboard focus out and in
# again, which, racing with the game window's first activation, left it
# without the focus.
DISPLAY=$display timeout 10 xdotool windowfocus --sync "$compositor_window" ||
  fail "the compositor's window does not take the focus"
platform=wayland
# The compositor's desktop (its background and panel, a client of its own)
# comes up after the compositor; on a busy machine it took the keyboard
# focus from a game window shown before it. A player starts the game on a
# desktop that is up: wait for its background over the black screen.
run_name=desktop
for _ in $(seq 1 600); do
  seen=$(look) && (($(field dark <<<"$seen") < 1024 * 768 / 2)) && break
  sleep 0.2
done
(($(field dark <<<"$seen") < 1024 * 768 / 2)) || fail "the compositor's desktop never came up: $seen"
play wayland-full wayland on
first_config="$work/home-wayland-full/.config/Orvane Group/Orvane Stakkal Pro.conf"
play wayland-window wayland off

# GNOME's compositor, nested in a virtual X screen of its own (it needs a
# session bus): the first start in full screen and the New Game question.
if command -v mutter >/dev/null && command -v dbus-run-session >/dev/null; then
  start_x 3 || fail "Xvfb cannot start"
  socket=wayland-ostak-gnome-$$
  DISPLAY=$display MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768 dbus-run-session -- \
    mutter --nested --wayland --no-x11 --wayland-display="$socket" >"$work/mutter.log" 2>&1 &
  session=$!
  pids+=("$session")
  compositor_window=
  for _ in $(seq 1 600); do
    compositor_window=$(DISPLAY=$display xwininfo -root -children 2>/dev/null |
      sed -n 's/^ *\(0x[0-9a-f]*\) "mutter".*/\1/p' | head -1)
    [[ -S "$XDG_RUNTIME_DIR/$socket" && -n "$compositor_window" ]] && break
    sleep 0.1
  done
  # The compositor itself, a child of the session's bus, ends with the rest.
  for child in $(ps -o pid= --ppid "$session"); do pids+=("$child"); done
  if [[ -S "$XDG_RUNTIME_DIR/$socket" && -n "$compositor_window" ]]; then
    DISPLAY=$display timeout 10 xdotool windowfocus --sync "$compositor_window" ||
      fail "GNOME's compositor's window does not take the focus"
    compositor=gnome
    platform=wayland
    play gnome-full wayland on
    compositor=
  else
    echo "GNOME's compositor cannot start here: $(tail -3 "$work/mutter.log" | tr '\n' ' ')"
  fi
fi

# X11 with a window manager, as players have it today.
if command -v openbox >/dev/null; then
  socket=
  start_x 2 || fail "Xvfb cannot start"
  DISPLAY=$display openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  sleep 1
  platform=x11
  play x11-full x11 on
else
  echo "openbox is not installed: the X11 run is left out"
fi
exit 0
