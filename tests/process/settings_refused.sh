#!/usr/bin/env bash
# A setting the game does not know, or a value of the wrong kind, whether on the command line
# or in the player's settings file, stops the game before it starts: exit 2, a message naming
# the setting, and nothing written to the saves. Good settings start it as ever.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "settings: $*"; exit 1; }
printf 'wait 3000\nquit\n' > "$work/script.txt"
run() { "$build/tessaly" --headless --documents "$work/docs" --script "$work/script.txt" "$@"; }

refused() {  # WANTED-MESSAGE ARGS...
  local wanted=$1 code=0
  shift
  run "$@" 2>"$work/err" || code=$?
  [ $code -eq 2 ] || fail "$* exited $code, wanted 2"
  grep -qF -- "$wanted" "$work/err" || { cat "$work/err"; fail "$* did not say: $wanted"; }
  [ ! -e "$work/docs" ] || fail "$* wrote to the saves"
}

refused 'unknown setting "serverDomian"' --set serverDomian=x
refused 'the setting checksumMultiplier wants a whole number, got "7x"' --set checksumMultiplier=7x
echo '{"serverDomain": "127.0.0.1:1", "supportPortalAdress": "https://help.example/"}' > "$work/typo.json"
refused "$work/typo.json: unknown setting \"supportPortalAdress\"" --settings "$work/typo.json"
echo '{"appStoreID": 123}' > "$work/kind.json"
refused "$work/kind.json: the setting appStoreID wants a text, got 123" --settings "$work/kind.json"

echo '{"serverDomain": "127.0.0.1:1", "appStoreID": "123"}' > "$work/good.json"
run --settings "$work/good.json" --set serverPrefix=http:// --set appStoreID=456 || fail "good settings were refused"
[ -s "$work/docs/game.json" ] || fail "the game did not start on good settings"
echo "misspelt and ill-typed settings are refused by name; good ones start the game"
