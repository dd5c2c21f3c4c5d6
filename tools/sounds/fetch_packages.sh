#!/usr/bin/env bash
# Fetches the Debian packages the sounds are cut from and unpacks them into the cache, once:
# repeated builds (and CI on the same machine) reuse what is there.
# Usage: fetch_packages.sh STAMP PKG...   (prints where the packages were unpacked)
set -euo pipefail

stamp=$1
shift
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tessaly
mkdir -p "$cache/debs" "$cache/unpacked"

for pkg in "$@"; do
  target=$cache/unpacked/$pkg
  [ -f "$target/.unpacked" ] && continue
  deb=$(ls "$cache/debs/${pkg}_"*.deb 2>/dev/null | head -n1 || true)
  if [ -z "$deb" ]; then
    echo "sounds: downloading $pkg"
    # apt-get download writes into the current folder; run it where the cache is.
    (cd "$cache/debs" && apt-get download -qq "$pkg") || true
    deb=$(ls "$cache/debs/${pkg}_"*.deb 2>/dev/null | head -n1 || true)
    if [ -z "$deb" ]; then
      echo "sounds: cannot download $pkg (run 'apt-get update' and scripts/deps)" >&2
      exit 1
    fi
  fi
  rm -rf "$target.partial"
  mkdir -p "$target.partial"
  dpkg-deb -x "$deb" "$target.partial"
  touch "$target.partial/.unpacked"
  rm -rf "$target"
  mv "$target.partial" "$target"
done

mkdir -p "$(dirname "$stamp")"
echo "$cache/unpacked" > "$stamp"
