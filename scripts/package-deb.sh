#!/usr/bin/env bash
# Makes the Debian package ostakpro_<version>_<arch>.deb in build-deb/.
# Installs the packaging tools and the build dependencies named in
# debian/control first (as root), then builds from a clean copy of the tree,
# so that nothing of build/ or of earlier runs gets in. Ends with lintian.
#   bash scripts/package-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-deb

[[ $(id -u) -eq 0 ]] || { echo "package-deb: run as root: it installs the build dependencies" >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=600 -y -qq --no-install-recommends "$@"; }
tools=(build-essential debhelper dpkg-dev fakeroot lintian)
missing=()
for p in "${tools[@]}"; do
  [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "package-deb: installing ${missing[*]}"
  apt_get install "${missing[@]}" >/dev/null
fi
# The build dependencies, read from debian/control by apt itself.
apt_get build-dep "$root" >/dev/null

# A clean copy of what git knows of (tracked and new files, not ignored ones).
rm -rf "$out"
mkdir -p "$out/src"
git ls-files -z --cached --others --exclude-standard |
  tar -cf - --null --verbatim-files-from --ignore-failed-read -T - 2>/dev/null | tar -xf - -C "$out/src"

cd "$out/src"
# Two cores are shared with others; ccache, when present, keeps rebuilds short.
export DEB_BUILD_OPTIONS="parallel=2 ${DEB_BUILD_OPTIONS:-}"
command -v ccache >/dev/null && export CMAKE_CXX_COMPILER_LAUNCHER=ccache
dpkg-buildpackage -us -uc -b >"$out/build.log" 2>&1 ||
  { tail -40 "$out/build.log" >&2; echo "package-deb: the build failed, see $out/build.log" >&2; exit 1; }
cd "$out"
deb=$(ls ostakpro_*.deb)
echo "package-deb: made $out/$deb"
# Errors fail the script; warnings are printed for the reader.
lintian --display-info --pedantic --fail-on error "$out"/ostakpro_*.changes | tee "$out/lintian.log"
