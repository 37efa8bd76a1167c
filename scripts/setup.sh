#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the game need.
# Idempotent: when everything is present it prints nothing and touches nothing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config binutils
  qt6-base-dev qt6-multimedia-dev libqt6multimedia6 qt6-image-formats-plugins qt6-translations-l10n
  libfluidsynth-dev timgm6mb-soundfont libpulse-dev
  libsdl2-dev libjack-jackd2-dev
  libgtest-dev libgmock-dev
  xvfb xauth x11-apps fonts-dejavu-core fonts-liberation2 fonts-comic-neue imagemagick xdotool openbox
  pulseaudio pulseaudio-utils
  pipewire pipewire-bin wireplumber pipewire-pulse dbus
  weston qt6-wayland openbox x11-utils
  mutter kwin-wayland
  desktop-file-utils appstream man-db
  clang-format clang-tidy
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "setup: missing packages: ${missing[*]}; run this script as root" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
