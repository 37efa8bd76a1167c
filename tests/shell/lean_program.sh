#!/bin/sh
# The program links none of the device libraries, which come in with the
# modules loaded after its window: its dynamic section names the libraries it
# needs, and none of them may be one of these.
#   lean_program.sh PATH/TO/ostakpro
devices='fluidsynth|Multimedia|SDL2|libpulse'
command -v readelf >/dev/null || { echo "lean_program: readelf missing (binutils, scripts/setup.sh)" >&2; exit 1; }
section=$(readelf -d "$1") || { echo "lean_program: readelf cannot read $1" >&2; exit 1; }
needed=$(printf '%s\n' "$section" | grep '(NEEDED)')
# Without the toolkit among them it is no build of ours, and the check read nothing.
printf '%s\n' "$needed" | grep -q 'libQt6Core' || {
  echo "lean_program: $1 names no Qt library, only:" >&2
  printf '%s\n' "$needed" >&2
  exit 1
}
if printf '%s\n' "$needed" | grep -E "$devices"; then
  echo "lean_program: $1 links a device library (above)" >&2
  exit 1
fi
exit 0
