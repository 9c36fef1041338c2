#!/usr/bin/env bash
# Synthesises the game's sounds into assets/sound/ with sox, so they can be remade at will:
#   scripts/make-sounds.sh
# Every clip is mono, 22 050 Hz, 16-bit, short enough to keep in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/sound
mkdir -p "$out"
rate=22050
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

note() { # file seconds frequency [volume]
  sox -n -r "$rate" -c 1 -b 16 "$1" synth "$2" sine "$3" fade q 0.02 "$2" 0.25 vol "${4:-0.5}"
}

# The login screen's music: a gentle eight-bar loop of plucked chords over a soft pad, C - Am - F - G.
chords=("261.63 329.63 392.00" "220.00 261.63 329.63" "174.61 220.00 261.63" "196.00 246.94 293.66")
bars=()
for i in 0 1 2 3 4 5 6 7; do
  read -r a b c <<<"${chords[$((i % 4))]}"
  pad="$tmp/pad$i.wav"
  sox -n -r "$rate" -c 1 -b 16 "$pad" synth 1.2 sine "$a" sine "$b" sine "$c" remix - fade q 0.2 1.2 0.3 vol 0.18
  # An arpeggio of four plucked notes, 0.3 s each.
  notes=()
  for f in "$c" "$b" "$a" "$b"; do
    n="$tmp/n$i-${#notes[@]}.wav"
    sox -n -r "$rate" -c 1 -b 16 "$n" synth 0.3 pluck "$f" fade q 0.005 0.3 0.1 vol 0.4
    notes+=("$n")
  done
  pluck="$tmp/pluck$i.wav"
  sox "${notes[@]}" "$pluck"
  sox -m "$pad" "$pluck" "$tmp/bar$i.wav" trim 0 1.2
  bars+=("$tmp/bar$i.wav")
done
sox "${bars[@]}" "$out/login_music.wav" reverb 30 50 60 norm -3

# The button click: a short bright tick with a soft tail.
note "$tmp/tick.wav" 0.06 1760 0.6
note "$tmp/tock.wav" 0.06 880 0.4
sox "$tmp/tick.wav" "$tmp/tock.wav" "$out/button_click.wav" fade q 0.005 0.12 0.05 norm -6

ls -l "$out"
