#!/usr/bin/env bash
# Builds skyramp_<version>_<arch>.deb from a Release build and checks it with lintian,
# desktop-file-validate and appstreamcli.
#   ./package.sh [BUILD_DIR [OUT_DIR]]   (default: build-package/, the .deb beside this script)
# BUILD_DIR is kept, so a second run rebuilds only what changed.
set -euo pipefail
src=$(cd "$(dirname "$0")" && pwd)
build=$(realpath -m "${1:-$src/build-package}")
out=$(realpath -m "${2:-$src}")
"$src/scripts/bootstrap.sh"

# Debian's hardening flags; the optimisation is Release's own, the debug info is stripped anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1" | sed 's/ *-g\b//; s/ *-O2\b//'; }
# Debian keeps games' programs in /usr/games; the data stays in /usr/share/skyramp, found from there.
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games \
  -DSKYRAMP_TESTS=OFF -DSKYRAMP_BENCH=OFF -DSKYRAMP_SOURCE_ASSETS=OFF \
  "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)" "-DCMAKE_C_FLAGS=$(flags CFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target skyramp skyramp_icons

version=$(cat "$build/packaging/version")
changelog_version=$(sed -n '1s/^skyramp (\([^)]*\)).*/\1/p' "$src/packaging/changelog")
if [ "$changelog_version" != "$version" ]; then
  echo "package: packaging/changelog starts at $changelog_version, the project is $version" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
root="$build/debian/skyramp"
rm -rf "$root"
DESTDIR="$root" cmake --install "$build" >/dev/null
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/games/skyramp"
doc="$root/usr/share/doc/skyramp"
mkdir -p "$doc"
install -m 644 "$src/packaging/copyright" "$doc/copyright"
gzip -9n -c "$src/packaging/changelog" >"$doc/changelog.gz"
gzip -9n "$root/usr/share/man/man6/skyramp.6"
find "$root" -type d -exec chmod 755 {} +
find "$root" -type f -exec chmod 644 {} +
chmod 755 "$root/usr/games/skyramp"

# Dependencies: the libraries the binary links, plus what it opens at run time (the GL ES and
# EGL drivers through libepoxy, the font).
mkdir -p "$root/DEBIAN"
printf 'Source: skyramp\n\nPackage: skyramp\nArchitecture: any\n' >"$build/debian/control"
shlibs=$(cd "$build" && dpkg-shlibdeps -O debian/skyramp/usr/games/skyramp |
  sed -n 's/^shlibs:Depends=//p')
for package in $(echo "$shlibs" | tr ',|' '\n\n' | sed 's/(.*//; s/ //g'); do
  if ! grep -q "^  $package " "$src/packaging/copyright"; then
    echo "package: $package is not listed in packaging/copyright" >&2
    exit 1
  fi
done
cat >"$root/DEBIAN/control" <<CONTROL
Package: skyramp
Version: $version
Architecture: $arch
Maintainer: The Skyramp developers <developers@skyramp.example>
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $shlibs, fonts-dejavu-core, libegl1, libgles2
Section: games
Priority: optional
Description: car game: drive off a ramp and land under a parachute
 A car waits at the top of a ramp: hold the gas, fly off the end, open the
 parachute, steer, and land on the best score tile while computer cars race
 beside you. Progress is kept between runs; keyboard, mouse, touch and
 gamepad controls.
CONTROL
(cd "$root" && find usr -type f -exec md5sum {} + | LC_ALL=C sort -k2 >DEBIAN/md5sums)
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

mkdir -p "$out"
deb="$out/skyramp_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null

id=$(cat "$build/packaging/id")
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$id.metainfo.xml" >&2
# Errors fail the package; the warnings kept are listed in packaging/lintian-warnings.
lintian --fail-on error --suppress-tags-from-file "$src/packaging/lintian-warnings" "$deb"
echo "$deb"
