#!/usr/bin/env bash
# The package as a player gets it: built from a copy of the tree that is removed before the run,
# unpacked into a temporary root, played from an unrelated folder with no source tree anywhere.
#   packaging/test_package.sh WORK_DIR   (kept between runs: only what changed is rebuilt)
set -euo pipefail
if ! command -v dpkg-deb >/dev/null; then
  echo "package test: skipped (dpkg-deb is missing)"
  exit 0
fi
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(realpath -m "$1")
copy="$work/source"
fail() {
  echo "package test: $*" >&2
  exit 1
}

# The copy keeps the files' times, so the package's own build folder rebuilds only what changed.
rm -rf "$copy"
mkdir -p "$copy"
tar -C "$src" --exclude='./build*' --exclude=./.git --exclude='./*.deb' -cf - . | tar -C "$copy" -xf -
deb=$("$copy/package.sh" "$work/build" "$work" | tail -n 1)
rm -rf "$copy"

root=$(mktemp -d)
elsewhere=$(mktemp -d)
trap 'rm -rf "$root" "$elsewhere"' EXIT
dpkg-deb -x "$deb" "$root"
version=$(dpkg-deb -f "$deb" Version)
binary=$(find "$root/usr" -path '*/games/skyramp' -o -path '*/bin/skyramp' | head -n 1)
[ -x "$binary" ] || fail "no skyramp program in the package"
cd "$elsewhere"
play() { env -u SKYRAMP_ASSETS SDL_VIDEODRIVER=offscreen "$binary" "$@"; }

[ "$(play --version)" = "skyramp $version" ] || fail "--version says '$(play --version)', not $version"
result=$(play --headless --autoplay --seed 7 --log-level warning --data-dir "$elsewhere/data" \
  --dump-state "$elsewhere/state.json")
[[ $result == "autoplay: "* ]] || fail "no autoplay result line: $result"
grep -q "^  \"version\": \"$version\",\$" "$elsewhere/state.json" ||
  fail "the state dump's version is not $version"
grep -q "<release version=\"$version\"" "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "the AppStream releases do not list $version"
[ -s "$root/usr/share/man/man6/skyramp.6.gz" ] || fail "no manual page"
play validate "$root/usr/share/skyramp/scenes/Main.json" >/dev/null || fail "validate failed"
# With the data folder gone there is nowhere else to look.
mv "$root/usr/share/skyramp" "$root/usr/share/skyramp.away"
set +e
missing=$(play --headless 2>&1)
code=$?
set -e
mv "$root/usr/share/skyramp.away" "$root/usr/share/skyramp"
[ "$code" -eq 1 ] && [[ $missing == "skyramp: no asset root"*"/usr/share/skyramp (not a folder)" ]] ||
  fail "without its data the game said (exit $code): $missing"

desktop=$(find "$root/usr/share/applications" -name '*.desktop')
exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$root/usr/games/$exec" ] || [ -x "$root/usr/bin/$exec" ] || fail "Exec=$exec is not in the package"
for size in 48x48 64x64 128x128 256x256 512x512; do
  [ -s "$root/usr/share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon $icon"
done
[ -s "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
echo "package test: $(basename "$deb") plays from an unpacked root: $result"
