#!/usr/bin/env bash
# Stages the resources of the browser edition from a desktop build:
#   stage.sh HOST_BUILD STAGE DIST STAMP
# STAGE gets what the first download carries (the .data file). The Bible texts, which nothing
# before the first touch reads, go to DIST/bibles.tar, which the page fetches and unpacks right
# after its first frame. The music tracks (the sounds over 200 kB, streamed while they play) go
# to DIST/sounds/ for the page to fetch after that, listed in DIST/late-resources.json. The sound sources that the licences of the
# music ask to go with it are offered beside the page, in DIST/sources/, and nothing fetches
# them. STAMP is touched only when something staged changed.
set -euo pipefail
host=$1/resources
stage=$2
dist=$3
stamp=$4
late_limit=200000
mkdir -p "$stage" "$stage-bibles/bibles" "$dist/sounds" "$dist/sources"

late=()
for f in "$host"/sounds/*.mp3; do
  [ "$(stat -c %s "$f")" -gt "$late_limit" ] && late+=("sounds/$(basename "$f")")
done
excludes=(--exclude /sounds/sources/ --exclude /bibles/)
for f in "${late[@]}"; do excludes+=(--exclude "/$f"); done

changes=$(rsync -a --delete --delete-excluded --itemize-changes "${excludes[@]}" "$host/" "$stage/")
for f in "${late[@]}"; do
  changes+=$(rsync -a --itemize-changes "$host/$f" "$dist/sounds/")
done
rsync -a --delete "$host/sounds/sources/" "$dist/sources/"

# The same bytes for the same texts: names sorted, no times or owners of this machine.
bibles=$(rsync -a --delete --itemize-changes "$host/bibles/" "$stage-bibles/bibles/")
if [ -n "$bibles" ] || [ ! -f "$dist/bibles.tar" ]; then
  tar -C "$stage-bibles" --format=ustar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner \
    -cf "$dist/bibles.tar.new" bibles
  mv "$dist/bibles.tar.new" "$dist/bibles.tar"
  changes+=bibles
fi

list=$(printf '"%s",' "${late[@]}")
printf '[%s]\n' "${list%,}" >"$dist/late-resources.json.new"
if ! cmp -s "$dist/late-resources.json.new" "$dist/late-resources.json"; then
  mv "$dist/late-resources.json.new" "$dist/late-resources.json"
  changes+=list
else
  rm "$dist/late-resources.json.new"
fi
if [ -n "$changes" ] || [ ! -f "$stamp" ]; then touch "$stamp"; fi
