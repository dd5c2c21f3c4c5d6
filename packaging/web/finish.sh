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
cp "$dist/tessaly.html" "$dist/index.html"  # what a server sends for the folder itself

files=(index.html tessaly.html tessaly.js tessaly.wasm tessaly.data bibles.tar manifest.webmanifest late-resources.json
  icons/icon-192.png icons/icon-512.png)
version=$(cd "$dist" && cat "${files[@]}" $(sed 's/[][",]/ /g' late-resources.json) | sha256sum | cut -c1-16)
quote() { printf '"%s",' "$@" | sed 's/,$//'; }
late_list=$(sed 's/^\[//; s/\]$//' "$dist/late-resources.json")
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|[$(quote "${files[@]}")]|" -e "s|@LATE@|[$late_list]|" \
  "$page/service-worker.js" >"$dist/service-worker.js"

for f in index.html tessaly.html tessaly.js tessaly.wasm tessaly.data bibles.tar service-worker.js manifest.webmanifest late-resources.json; do
  gzip -9 -k -f -n "$dist/$f"
done
