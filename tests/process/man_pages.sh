#!/usr/bin/env bash
# The man pages are written by hand: every option each program (and each tessaly-dev command)
# takes is in its page, every page's command is a real one, the game's page holds every setting,
# and groff reads the pages without a warning.
set -euo pipefail
build=$1
man=$build/packaging/man
fail() { echo "man pages: $*"; exit 1; }

# The long options a --help lists.
options_of() { "$@" --help | grep -o -E -- '(^|[ ,])--[a-z][a-z0-9-]*' | sed -E 's/^[ ,]//' | sort -u; }

check_options() {
  local page=$1
  shift
  while read -r option; do
    grep -q -F -- "$(sed 's/-/\\-/g' <<<"$option")" "$man/$page.1" || fail "$page.1 lacks $option (from $*)"
  done < <(options_of "$@")
}

check_options tessaly "$build/tessaly"
check_options tessaly-server "$build/server/tessaly-server"
check_options tessaly-dev "$build/tessaly-dev"
commands=$("$build/tessaly-dev" --help | sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && /^  [a-z]/ {print $1}')
[ -n "$commands" ] || fail "tessaly-dev --help lists no command"
for command in $commands; do
  grep -q -E "^\.B[IR]? \"?$(sed 's/-/\\\\-/g' <<<"$command")" "$man/tessaly-dev.1" || fail "tessaly-dev.1 lacks $command"
  check_options tessaly-dev "$build/tessaly-dev" "$command"
done

# The game's page lists every setting of the game's own table, with its kind and default.
settings=$("$build/tessaly" --list-settings | grep -E '^  [a-zA-Z]+ \(')
[ -n "$settings" ] || fail "tessaly --list-settings lists no setting"
while read -r name rest; do
  grep -A1 -x -F ".B $name" "$man/tessaly.1" | grep -q -F -- "$rest" || fail "tessaly.1 lacks the setting $name $rest"
done <<<"$settings"

if command -v groff >/dev/null; then
  for page in "$man"/*.1; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  done
fi
echo "ok"
