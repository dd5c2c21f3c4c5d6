#!/usr/bin/env bash
# `cmake --install` into a temporary prefix gives a game that runs from there: the programs
# answer --help and --version, the desktop files are valid, the server's unit starts the
# installed server and passes systemd's checks, and the installed game, started headless away
# from the build tree, finds its installed resources and draws the title.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install: $*"; exit 1; }
# The game's programs go to TESSALY_GAME_BINDIR (bin, or games in the Debian build).
game_bin=$(sed -n 's/^TESSALY_GAME_BINDIR:STRING=//p' "$build/CMakeCache.txt")
for f in "$game_bin/tessaly" "$game_bin/tessaly-dev" bin/tessaly-server share/tessaly/settings.json \
         share/applications/org.tessaly.Tessaly.desktop share/metainfo/org.tessaly.Tessaly.metainfo.xml \
         share/icons/hicolor/48x48/apps/org.tessaly.Tessaly.png share/icons/hicolor/256x256/apps/org.tessaly.Tessaly.png \
         share/icons/hicolor/scalable/apps/org.tessaly.Tessaly.svg \
         share/man/man1/tessaly.1 share/man/man1/tessaly-dev.1 share/man/man1/tessaly-server.1 \
         lib/systemd/system/tessaly-server.service etc/tessaly-server/settings.json \
         lib/sysusers.d/tessaly-server.conf; do
  [ -s "$prefix/$f" ] || fail "missing $f"
done
[ -n "$(ls "$prefix/share/tessaly/bibles")" ] || fail "no Bible texts installed"
# The sound sources are no resource the game reads: they go with the documentation, for the
# licences that ask for them, not into the data folder.
[ ! -e "$prefix/share/tessaly/sounds/sources" ] || fail "the sound sources are installed among the resources"
# (share/doc/tessaly/sound-sources, or the data package's own documentation folder in the Debian build)
sound_sources=$(sed -n 's/^TESSALY_SOUND_SOURCES_DIR:STRING=//p' "$build/CMakeCache.txt")
[ -n "$(ls "$prefix/$sound_sources")" ] || fail "the sound sources are not offered in $sound_sources"
grep -qx "Icon=org.tessaly.Tessaly" "$prefix/share/applications/org.tessaly.Tessaly.desktop" || fail "desktop icon name"
unit=$prefix/lib/systemd/system/tessaly-server.service
grep -qx "ExecStart=$prefix/bin/tessaly-server --config $prefix/etc/tessaly-server/settings.json --set dataFolder=\${STATE_DIRECTORY}" \
  "$unit" || fail "the unit does not start the installed server: $(grep ^ExecStart "$unit")"
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify "$unit" || fail "systemd-analyze verify"
  exposure=$(systemd-analyze security --offline=yes "$unit" | sed -n 's/.*Overall exposure level for .*: \([0-9.]*\).*/\1/p')
  awk -v e="$exposure" 'BEGIN { exit !(e != "" && e <= 2.5) }' || fail "the unit's exposure is ${exposure:-unknown}"
fi
grep -A1 -x ".B checksumMultiplier" "$prefix/share/man/man1/tessaly.1" | grep -q "^(whole number, default 0) " \
  || fail "the man page lists no settings"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.tessaly.Tessaly.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.tessaly.Tessaly.metainfo.xml" >/dev/null \
    || fail "the metainfo does not validate"
fi

# Every program: complete help on stdout with exit 0, the version, exit 2 on an unknown argument.
path_of() { if [ "$1" = tessaly-server ]; then echo "$prefix/bin/$1"; else echo "$prefix/$game_bin/$1"; fi; }
for program in tessaly tessaly-dev tessaly-server; do
  out=$("$(path_of "$program")" --help) || fail "$program --help exited $?"
  grep -q -- "--version" <<<"$out" || fail "$program --help lists no --version"
  version=$("$(path_of "$program")" --version) || fail "$program --version exited $?"
  [[ $version == "$program "*" (build "* ]] || fail "$program --version said: $version"
  set +e
  "$(path_of "$program")" --no-such-flag >"$work/out" 2>"$work/err"
  code=$?
  set -e
  [ $code -eq 2 ] || fail "$program: unknown argument exited $code"
  [ ! -s "$work/out" ] || fail "$program: the error went to stdout"
  grep -q "Usage: $program" "$work/err" || fail "$program: no usage with the error"
done

# The installed game, run from somewhere else, uses the installed resources.
printf 'wait 3000\nshot %s/title.png\nquit\n' "$work" > "$work/script.txt"
(cd "$work" && "$prefix/$game_bin/tessaly" --headless --documents "$work/docs" --script "$work/script.txt") \
  || fail "the installed game did not run"
[ -s "$work/title.png" ] || fail "no screenshot"
[ -s "$work/docs/game.json" ] || fail "the installed game saved nothing"
out=$("$prefix/$game_bin/tessaly-dev" verse 43 3:16)
grep -q "God so loved the world" <<<"$out" || fail "the installed tessaly-dev found no Bible: $out"
echo "ok"
