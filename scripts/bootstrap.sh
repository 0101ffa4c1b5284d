#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent: does nothing (and prints nothing) when all are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl1 libegl-mesa0 libgles2
  libsdl2-ttf-dev fonts-dejavu-core libstb-dev
  libbullet-dev libopenal-dev libsndfile1-dev
  libsqlite3-dev nlohmann-json3-dev libpugixml-dev libglm-dev
  libspdlog-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xdotool
  dpkg-dev fakeroot lintian desktop-file-utils appstream
)

# The web build and its browser tests (./web.sh, scripts/web-test.sh): where these cannot be
# installed, the rest still is, and the web tests say that they are skipped.
web_packages=(emscripten chromium)

missing() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(missing "${packages[@]}")
mapfile -t web_missing < <(missing "${web_packages[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#web_missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ ${#web_missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${web_missing[*]}"
  $sudo apt-get install -y -qq --no-install-recommends "${web_missing[@]}" >/dev/null ||
    echo "bootstrap: could not install ${web_missing[*]}; the web build cannot run here"
fi
