#!/usr/bin/env bash
# Installing Tobrin: `cmake --install` puts the programs, their assets, the menu entry and
# the icon in their XDG places; an installed tobrin-db finds the installed assets; the menu
# entry is valid; `cpack -G DEB` builds a package holding exactly those files under /usr,
# with the dependencies a fresh machine needs.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
# A staging install rewrites the build's install_manifest.txt, which the README's removal
# steps read: keep the user's own and put it back.
manifest="$build/install_manifest.txt"
[[ -f "$manifest" ]] && cp -p "$manifest" "$work/manifest.kept"
restore() {
  if [[ -f "$work/manifest.kept" ]]; then cp -p "$work/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap restore EXIT

expected="bin/tobrin
bin/tobrin-db
lib/tobrin/libtobrin_sound.so
share/applications/tobrin.desktop
share/icons/hicolor/64x64/apps/tobrin.png
share/tobrin/aladmin.wav
share/tobrin/example.png"

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/stage" >/dev/null
installed="$(cd "$work/stage" && find . -type f | sed 's|^\./||' | sort)"
[[ "$installed" == "$expected" ]] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$installed"))"

desktop-file-validate "$work/stage/share/applications/tobrin.desktop" || fail "the menu entry is not valid"

# A new database made by the installed tobrin-db names the installed error sound.
"$work/stage/bin/tobrin-db" --database "$work/db" init >/dev/null
"$work/stage/bin/tobrin-db" --database "$work/db" export dogdef | grep -q "$work/stage/share/tobrin/aladmin.wav" \
  || fail "the installed tobrin-db does not find its installed assets"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
debs=("$work"/package/tobrin_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made no package"
deb="${debs[0]}"
packaged="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)"
[[ "$packaged" == "$expected" ]] || fail "packaged files differ:
$(diff <(echo "$expected") <(echo "$packaged"))"

[[ "$(dpkg-deb -f "$deb" Package)" == tobrin ]] || fail "package name"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libqt6widgets6 libqt6multimedia6 libqt6charts6 libqt6network6 libssl3 fonts-liberation; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
# Stripped programs: the package carries no debugging sections.
dpkg-deb -x "$deb" "$work/unpacked"
! readelf -S "$work/unpacked/usr/bin/tobrin" | grep -q debug_info || fail "the packaged program is not stripped"
echo "package $(basename "$deb") holds $(echo "$packaged" | wc -l) files"
