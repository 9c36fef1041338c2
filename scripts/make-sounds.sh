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

# The home screen's music: a calm four-bar loop of soft bells over a warm pad and a low root,
# G - Em - C - D, 1.6 s a bar. The bars are reverberated twice in a row and the second pass is
# kept, so the loop's start already carries the echo of its end and joins without a seam.
home_chords=("196.00 246.94 293.66" "196.00 246.94 329.63" "196.00 261.63 329.63" "185.00 220.00 293.66")
home_roots=(98.00 82.41 130.81 146.83)
home_bells=("587.33 493.88" "659.26 493.88" "523.25 659.26" "587.33 440.00")
home_bars=()
for i in 0 1 2 3; do
  read -r a b c <<<"${home_chords[$i]}"
  sox -n -r "$rate" -c 1 -b 16 "$tmp/hpad$i.wav" synth 1.6 sine "$a" sine "$b" sine "$c" remix - fade q 0.4 1.6 0.4 vol 0.16
  sox -n -r "$rate" -c 1 -b 16 "$tmp/hroot$i.wav" synth 1.6 sine "${home_roots[$i]}" fade q 0.1 1.6 0.5 vol 0.3
  bells=()
  for f in ${home_bells[$i]}; do
    n="$tmp/hbell$i-${#bells[@]}.wav"
    sox -n -r "$rate" -c 1 -b 16 "$n" synth 0.8 sine "$f" fade l 0.005 0.8 0.7 vol 0.35
    bells+=("$n")
  done
  sox "${bells[@]}" "$tmp/hbells$i.wav"
  sox -m "$tmp/hpad$i.wav" "$tmp/hroot$i.wav" "$tmp/hbells$i.wav" "$tmp/hbar$i.wav"
  home_bars+=("$tmp/hbar$i.wav")
done
sox "${home_bars[@]}" "${home_bars[@]}" "$out/home_music.wav" reverb 40 50 80 trim 6.4 6.4 norm -4

# The button click: a short bright tick with a soft tail.
note "$tmp/tick.wav" 0.06 1760 0.6
note "$tmp/tock.wav" 0.06 880 0.4
sox "$tmp/tick.wav" "$tmp/tock.wav" "$out/button_click.wav" fade q 0.005 0.12 0.05 norm -6

ls -l "$out"
