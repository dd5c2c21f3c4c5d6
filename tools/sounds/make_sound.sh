#!/usr/bin/env bash
# Makes one of the game's sound files: cut from an installed Debian package or synthesized
# with sox, then loudness-normalized and encoded to mp3 through ffmpeg.
# Usage: make_sound.sh OUT_DIR NAME
# Sources under the GPL are copied beside the output in sources/, as their licence asks.
set -euo pipefail

out_dir=$1
name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out_dir/sources"

wesnoth=/usr/share/games/wesnoth/1.16/data/core/music          # wesnoth-1.16-music
freeciv=/usr/share/games/freeciv                                # freeciv-data
lmms=/usr/share/lmms/samples                                    # lmms-common
tuxmath=/usr/share/tuxmath/sounds                               # tuxmath-data
bsu=/usr/share/games/chromium-bsu/wav                           # chromium-bsu-data
freedesktop=/usr/share/sounds/freedesktop/stereo                # sound-theme-freedesktop

# The one sample format every step works in.
readonly fmt=(-r 44100 -c 2 -b 16)

# Keeps a copy of a GPL source file (its preferred form) with the shipped sounds.
ship_source() {
  cp "$1" "$work/source"
  mv "$work/source" "$out_dir/sources/$(basename "$1")"
}

# A source file as 44.1 kHz stereo wav, with optional sox effects after it.
take() {
  local src=$1 dst=$2
  shift 2
  sox "$src" "${fmt[@]}" "$dst" gain -3 "$@"
}

# A music excerpt: START and at most LENGTH seconds, faded out over the last FADE seconds.
excerpt() {
  local src=$1 start=$2 length=$3 fade=$4
  length=$(awk -v s="$start" -v l="$length" -v d="$(soxi -D "$src")" 'BEGIN { if (s + l > d - 0.05) l = d - s - 0.05; print l }')
  ship_source "$src"
  take "$src" "$work/cut.wav" trim "$start" "$length" fade q 0.01 "$length" "$fade"
}

# Measures integrated loudness and true peak, then scales to TARGET LUFS without letting the
# peak pass -1 dBFS. Short effects are padded with silence for the measurement only, since
# the meter needs three seconds; the silence falls below its gate.
encode() {
  local wav=$1 target=$2 bitrate=$3
  local report loudness peak gain
  report=$(ffmpeg -hide_banner -nostats -i "$wav" -af "apad=whole_dur=3,ebur128=peak=true" -f null - 2>&1)
  loudness=$(awk '/Integrated loudness:/{f=1} f&&/ I:/{print $2; exit}' <<<"$report")
  peak=$(awk '/True peak:/{f=1} f&&/Peak:/{print $2; exit}' <<<"$report")
  gain=$(awk -v t="$target" -v l="$loudness" -v p="$peak" 'BEGIN {
    g = t - l; if (l == "-inf" || l == "") g = 0; if (p != "-inf" && p + g > -1) g = -1 - p; printf "%.2f", g }')
  ffmpeg -hide_banner -loglevel error -y -i "$wav" -af "volume=${gain}dB" -ar 44100 -ac 2 \
    -c:a libmp3lame -b:a "$bitrate" -map_metadata -1 "$work/out.mp3"
  mv "$work/out.mp3" "$out_dir/$name"
}

music() { encode "$work/cut.wav" -16 96k; }
effect() { encode "$1" -14 128k; }

synth() {
  local dst=$1
  shift
  sox -n "${fmt[@]}" "$dst" synth "$@" gain -3
}

# A soft noise swoosh of LENGTH seconds, rising and falling.
whoosh() {
  synth "$1" "$2" pinknoise highpass 600 lowpass 5000 fade q "$(awk -v l="$2" 'BEGIN{print l*0.45}')" "$2" \
    "$(awk -v l="$2" 'BEGIN{print l*0.55}')" vol 0.7
}

# Two quick square-wave pings, the classic coin pick-up.
coin() {
  synth "$work/c1.wav" 0.07 square 988 vol 0.25
  synth "$work/c2.wav" 0.32 square 1319 fade q 0 0.32 0.28 vol 0.25
  sox "$work/c1.wav" "$work/c2.wav" "$1"
}

case "$name" in
  # Music: tracks played in turn during matches and at the game's moments.
  m2331_02.mp3) excerpt "$wesnoth/wanderer.ogg" 0 150 6; music ;;
  m2215_05_A.mp3) excerpt "$wesnoth/journeys_end.ogg" 0 150 6; music ;;
  m3104_07.mp3) excerpt "$wesnoth/traveling_minstrels.ogg" 0 150 6; music ;;
  m3015_07.mp3) excerpt "$wesnoth/elvish-theme.ogg" 0 150 6; music ;;
  m3010_01.mp3) excerpt "$wesnoth/silvan_sanctuary.ogg" 0 150 6; music ;;
  m1199_11-2.mp3) excerpt "$wesnoth/victory2.ogg" 0 9.5 1.5; music ;;
  m1199_58.mp3) excerpt "$wesnoth/defeat.ogg" 0 60 0.5; music ;;
  m2991_03.mp3) excerpt "$wesnoth/love_theme.ogg" 0 150 1; music ;;
  m1717_26.mp3) excerpt "$wesnoth/main_menu.ogg" 0 150 1; music ;;
  m2080_03.mp3) excerpt "$wesnoth/elf-land.ogg" 0 150 0.5; music ;;
  m1328_52.mp3) excerpt "$freeciv/stdmusic/CullamBruce-Lockhart--Dawning_Fanfare.ogg" 28 22 3; music ;;
  m1001_64.mp3) excerpt "$wesnoth/victory.ogg" 0 60 0.3; music ;;
  neverforget.mp3) excerpt "$wesnoth/nunc_dimittis.ogg" 0 150 6; music ;;

  # Effects.
  newselection2.mp3) ship_source "$lmms/misc/metronome01.ogg"; take "$lmms/misc/metronome01.ogg" "$work/e.wav"
    effect "$work/e.wav" ;;
  m1199_11.mp3) take "$freedesktop/complete.oga" "$work/e.wav"; effect "$work/e.wav" ;;
  wronganswermusic.mp3)
    # A falling "wah-wah": three short notes and a long wavering one.
    synth "$work/n1.wav" 0.26 sawtooth 392 fade q 0.02 0.26 0.04
    synth "$work/n2.wav" 0.26 sawtooth 370 fade q 0.02 0.26 0.04
    synth "$work/n3.wav" 0.26 sawtooth 349 fade q 0.02 0.26 0.04
    synth "$work/n4.wav" 0.9 sawtooth 330 fade q 0.02 0.9 0.4 tremolo 6 35
    sox "$work/n1.wav" "$work/n2.wav" "$work/n3.wav" "$work/n4.wav" "$work/e.wav" lowpass 1800 reverb 20
    effect "$work/e.wav" ;;
  buzz.mp3) take "$tuxmath/buzz.wav" "$work/e.wav"; effect "$work/e.wav" ;;
  slidedown.mp3) synth "$work/e.wav" 0.7 sine 1400/180 fade q 0.01 0.7 0.15; effect "$work/e.wav" ;;
  harp.mp3) take "$tuxmath/harp.wav" "$work/e.wav"; effect "$work/e.wav" ;;
  coins.mp3) coin "$work/e.wav"; effect "$work/e.wav" ;;
  swipe1.mp3) whoosh "$work/e.wav" 0.4; effect "$work/e.wav" ;;
  distant-metal-ding-whoosh_swap.mp3)
    ship_source "$lmms/misc/metalish_dong01.ogg"
    whoosh "$work/w.wav" 0.7
    take "$lmms/misc/metalish_dong01.ogg" "$work/d.wav" pad 0.35 0.6 reverb 60 vol 0.5
    sox -m "$work/w.wav" "$work/d.wav" "$work/e.wav"
    effect "$work/e.wav" ;;
  scorebeep3.mp3) synth "$work/e.wav" 0.045 sine 1320 fade q 0.002 0.045 0.02; effect "$work/e.wav" ;;
  gong-a.mp3) ship_source "$lmms/misc/dong01.ogg"; take "$lmms/misc/dong01.ogg" "$work/e.wav"; effect "$work/e.wav" ;;
  gong-b.mp3) ship_source "$lmms/misc/dong02.ogg"; take "$lmms/misc/dong02.ogg" "$work/e.wav"; effect "$work/e.wav" ;;
  bomb.mp3) take "$bsu/exploBig.wav" "$work/e.wav"; effect "$work/e.wav" ;;
  metal.mp3) ship_source "$lmms/misc/metronome02.ogg"; take "$lmms/misc/metronome02.ogg" "$work/e.wav"
    effect "$work/e.wav" ;;
  cashregister.mp3)
    # Drawer clack, bell, coins.
    ship_source "$lmms/misc/metronome01.ogg"
    take "$lmms/misc/metronome01.ogg" "$work/k.wav"
    take "$freedesktop/bell.oga" "$work/b.wav" pad 0.06
    coin "$work/c.wav"
    sox "$work/c.wav" "$work/cp.wav" pad 0.18
    sox -m "$work/k.wav" "$work/b.wav" "$work/cp.wav" "$work/e.wav"
    effect "$work/e.wav" ;;
  thunder2.mp3)
    # A sharp crack over a long low rumble.
    synth "$work/crack.wav" 0.3 whitenoise vol 0.5 highpass 1200 fade q 0.005 0.3 0.28
    synth "$work/rumble.wav" 3.5 brownnoise lowpass 350 tremolo 2.5 50 fade q 0.1 3.5 2.6
    sox -m "$work/crack.wav" "$work/rumble.wav" "$work/e.wav" reverb 70
    effect "$work/e.wav" ;;
  newcrowd1.mp3) take "$tuxmath/cheer.wav" "$work/e.wav"; effect "$work/e.wav" ;;
  newcrowd2.mp3) ship_source "$lmms/misc/raving_crowd01.ogg"
    take "$lmms/misc/raving_crowd01.ogg" "$work/e.wav" trim 0 5 fade q 0.3 5 1.2; effect "$work/e.wav" ;;
  newcrowdscream.mp3)
    ship_source "$lmms/misc/applause01.ogg"
    take "$tuxmath/cheer.wav" "$work/a.wav"
    take "$lmms/misc/applause01.ogg" "$work/b.wav" pad 0.4
    sox -m "$work/a.wav" "$work/b.wav" "$work/e.wav"
    effect "$work/e.wav" ;;
  firework1.mp3) take "$bsu/exploPop.wav" "$work/e.wav"; effect "$work/e.wav" ;;
  firework2.mp3) take "$bsu/exploStd.wav" "$work/e.wav"; effect "$work/e.wav" ;;
  firework3.mp3) take "$bsu/boom.wav" "$work/e.wav"; effect "$work/e.wav" ;;
  firework4.mp3) ship_source "$freeciv/stdsounds/SmlExpl.ogg"; take "$freeciv/stdsounds/SmlExpl.ogg" "$work/e.wav"
    effect "$work/e.wav" ;;
  *)
    echo "make_sound.sh: no recipe for $name" >&2
    exit 1
    ;;
esac
