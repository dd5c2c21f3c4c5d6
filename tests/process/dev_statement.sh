#!/usr/bin/env bash
# `tessaly-dev statement` shows what the client would send from the saved record, and sends
# and changes nothing: the saved record stays byte for byte as it was.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs"
printf '%s' '{"deviceID": "dev-1", "DB_id": "12", "nickName": "O'"'"'Neil \\ \n"}' > "$work/docs/game.json"
cp "$work/docs/game.json" "$work/before.json"

out=$("$build/tessaly-dev" statement getDB_id --documents "$work/docs")
statement="SELECT id, email FROM players WHERE deviceID='dev-1'"
grep -qxF "statement: $statement" <<<"$out" || { echo "unexpected output: $out"; exit 1; }
grep -qxF "checksum:  $(( (${#statement} + 2) * 7 ))" <<<"$out" || { echo "unexpected checksum: $out"; exit 1; }
grep -qxF "query:     q=SELECT+id%2C+email+FROM+players+WHERE+deviceID%3D%27dev-1%27&checksum=378" <<<"$out" \
  || { echo "unexpected query: $out"; exit 1; }

out=$("$build/tessaly-dev" statement sendRegistrationInfo --documents "$work/docs")
grep -qF "nickName='O\\'Neil \\\\ \\n'" <<<"$out" || { echo "value not escaped: $out"; exit 1; }
cmp -s "$work/docs/game.json" "$work/before.json" || { echo "the saved record changed"; exit 1; }

if "$build/tessaly-dev" statement noSuchCommand --documents "$work/docs" 2>/dev/null; then
  echo "an unknown command was accepted"; exit 1
fi
echo "ok"
