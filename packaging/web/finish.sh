#!/usr/bin/env bash
# Finishes the page in DIST once the program is linked: finish.sh PAGE_SOURCES HOST_BUILD DIST
# The manifest, the icons (drawn from the game's own icon at the sizes a phone asks for), the
# service worker with the list of files it keeps and a version made of their contents, and a
# gzip copy of each text or program file for a server that sends precompressed files.
set -euo pipefail
page=$1
host=$2
dist=$3
mkdir -p "$dist/icons"
svg=$host/tools/art/work/svg/appicon.png.svg  # the art build's expansion of assets/art/appicon.svg
[ -f "$svg" ] || { echo "finish.sh: no icon at $svg" >&2; exit 1; }
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" -o "$dist/icons/icon-$size.png" "$svg"
done
cp "$page/manifest.webmanifest" "$dist/manifest.webmanifest"

# The program's files also go under names made of their contents (tessaly.<hash>.wasm), which
# the server lets a browser keep without asking again; the page names only those. An earlier
# build's are removed, with the plain names' compressed copies.
rm -f "$dist"/{tessaly.js,tessaly.wasm,tessaly.data,bibles.tar}.gz
find "$dist" -maxdepth 1 -regextype posix-extended -regex '.*/(tessaly|bibles)\.[0-9a-f]{16}\.(js|wasm|data|tar)(\.gz)?' -delete
declare -A named
for f in tessaly.js tessaly.wasm tessaly.data bibles.tar; do
  named[$f]="${f%.*}.$(sha256sum "$dist/$f" | cut -c1-16).${f##*.}"
  ln -f "$dist/$f" "$dist/${named[$f]}"
done
names=$(for f in tessaly.wasm tessaly.data bibles.tar; do printf '"%s": "%s", ' "$f" "${named[$f]}"; done)
# The program and its resources are asked for from the page's head, beside the script that
# asks for them again (and then takes them from the browser's preloads).
preload=$(for f in tessaly.wasm tessaly.data; do printf '<link rel="preload" href="%s" as="fetch" crossorigin>' "${named[$f]}"; done)
sed -i -e "s|/\*@PROGRAM_FILES@\*/|${names%, }|" -e "s|src=\"tessaly.js\"|src=\"${named[tessaly.js]}\"|" \
  -e "s|<!--@PRELOAD@-->|$preload|" "$dist/tessaly.html"
cp "$dist/tessaly.html" "$dist/index.html"  # what a server sends for the folder itself

program=("${named[tessaly.js]}" "${named[tessaly.wasm]}" "${named[tessaly.data]}" "${named[bibles.tar]}")
files=(index.html tessaly.html "${program[@]}" manifest.webmanifest late-resources.json icons/icon-192.png icons/icon-512.png)
version=$(cd "$dist" && cat "${files[@]}" $(sed 's/[][",]/ /g' late-resources.json) | sha256sum | cut -c1-16)
quote() { printf '"%s",' "$@" | sed 's/,$//'; }
late_list=$(sed 's/^\[//; s/\]$//' "$dist/late-resources.json")
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|[$(quote "${files[@]}")]|" -e "s|@LATE@|[$late_list]|" \
  "$page/service-worker.js" >"$dist/service-worker.js"

for f in index.html tessaly.html "${program[@]}" service-worker.js manifest.webmanifest late-resources.json; do
  gzip -9 -k -f -n "$dist/$f"
done
