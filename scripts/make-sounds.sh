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

# sox -R: the same random numbers on every run, so the noise beds below come out alike each time.
sx() { sox -R "$@"; }
mix() { # out in... : sums the inputs at half level each (sox -m alone would scale each by 1/n)
  local o=$1 clip
  shift
  local args=()
  for clip in "$@"; do args+=(-v 0.5 "$clip"); done
  sx -m "${args[@]}" "$o"
}
at() { # in seconds out : the clip delayed by seconds
  sx "$1" "$3" pad "$2"
}
seamless() { # in seconds out : a loop of the given length; the bed runs on past the end and that
  # overhang is faded over the start, so the last sample leads into the first without a click.
  local in=$1 len=$2 o=$3 x=1.0
  sx "$in" "$tmp/sl-head.wav" trim 0 "$len" fade q "$x"
  sx "$in" "$tmp/sl-tail.wav" trim "$len" "$x" fade q 0 "$x" "$x"
  sx "$tmp/sl-tail.wav" "$tmp/sl-tailpad.wav" pad 0 "$(awk "BEGIN { print $len - $x }")"
  mix "$o" "$tmp/sl-head.wav" "$tmp/sl-tailpad.wav"
}
chirp() { # out from-to [length] : one bird call, a quick rising and falling whistle
  local len=${3:-0.09}
  sx -n -r "$rate" -c 1 -b 16 "$tmp/c1.wav" synth "$len" sine "$2" fade q 0.01 "$len" 0.03 vol 0.5
  sx -n -r "$rate" -c 1 -b 16 "$tmp/c2.wav" synth "$len" sine "${2#*-}-${2%-*}" fade q 0.01 "$len" 0.04 vol 0.4
  sx "$tmp/c1.wav" "$tmp/c2.wav" "$1"
}
birds() { # out seconds "start from-to start from-to ..." : a track of bird calls
  local o=$1 len=$2; shift 2
  local parts=("$tmp/bsil.wav")
  sx -n -r "$rate" -c 1 -b 16 "$tmp/bsil.wav" trim 0 "$len"
  local n=0
  set -- $1
  while [ $# -ge 2 ]; do
    chirp "$tmp/bc$n.wav" "$2"
    at "$tmp/bc$n.wav" "$1" "$tmp/bd$n.wav"
    parts+=("$tmp/bd$n.wav")
    n=$((n + 1)); shift 2
  done
  mix "$tmp/bmix.wav" "${parts[@]}"
  sx "$tmp/bmix.wav" "$o" trim 0 "$len"
}
wind() { # out seconds volume : a soft breeze, filtered noise that swells slowly
  sx -n -r "$rate" -c 1 -b 16 "$1" synth "$2" pinknoise vol "$3" lowpass 500 lowpass 700 tremolo 0.125 60
}

# The land screen's weather ambience, 8 s loops. A breeze under bird calls for the calm weathers,
# a bright pad for the good one, rain and far thunder for the bad one.
len=8
bed=$((len + 1))
# "sound/land-am-thanh-nen": the farm's background, a breeze and birds now and then.
wind "$tmp/w1.wav" "$bed" 0.5
birds "$tmp/b1.wav" "$bed" "0.6 2600-3800 0.8 3000-4200 3.1 2400-3400 5.4 2800-4000 5.55 3000-4300 5.7 2900-4100"
mix "$tmp/a1.wav" "$tmp/w1.wav" "$tmp/b1.wav"
seamless "$tmp/a1.wav" "$len" "$tmp/l1.wav"
sx "$tmp/l1.wav" "$out/land-am-thanh-nen.wav" norm -6
# "sound/land-thoi-tiet-binh-thuong": normal weather, the breeze alone with one far bird.
wind "$tmp/w2.wav" "$bed" 0.6
birds "$tmp/b2.wav" "$bed" "2.2 2200-3000 2.35 2300-3100 6.1 2100-2900"
sx "$tmp/b2.wav" "$tmp/b2q.wav" vol 0.5
mix "$tmp/a2.wav" "$tmp/w2.wav" "$tmp/b2q.wav"
seamless "$tmp/a2.wav" "$len" "$tmp/l2.wav"
sx "$tmp/l2.wav" "$out/land-thoi-tiet-binh-thuong.wav" norm -7
# "sound/land-thoi-tiet-tot": fine weather, a warm major pad, a light breeze and lively birds.
sx -n -r "$rate" -c 1 -b 16 "$tmp/pad3.wav" synth "$bed" sine 261.63 sine 329.63 sine 392.00 sine 523.25 remix - tremolo 0.25 30 vol 0.12
wind "$tmp/w3.wav" "$bed" 0.3
birds "$tmp/b3.wav" "$bed" "0.3 3000-4400 0.45 3200-4600 1.9 2600-3800 2.05 2800-4000 2.2 2700-3900 4.2 3400-4800 5.9 2600-3600 6.05 2800-3900 7.3 3000-4500"
mix "$tmp/a3.wav" "$tmp/pad3.wav" "$tmp/w3.wav" "$tmp/b3.wav"
seamless "$tmp/a3.wav" "$len" "$tmp/l3.wav"
sx "$tmp/l3.wav" "$out/land-thoi-tiet-tot.wav" norm -6
# "sound/land-thoi-tiet-xau": bad weather, steady rain with a roll of far thunder.
sx -n -r "$rate" -c 1 -b 16 "$tmp/rain.wav" synth "$bed" whitenoise vol 0.3 highpass 900 lowpass 5000
sx -n -r "$rate" -c 1 -b 16 "$tmp/drops.wav" synth "$bed" pinknoise vol 0.3 lowpass 1800 tremolo 7 40
sx -n -r "$rate" -c 1 -b 16 "$tmp/thun.wav" synth 3.2 brownnoise vol 0.9 lowpass 160 lowpass 220 fade q 0.3 3.2 2.4
sx "$tmp/thun.wav" "$tmp/thun9.wav" pad 3.4 2.4
mix "$tmp/a4.wav" "$tmp/rain.wav" "$tmp/drops.wav" "$tmp/thun9.wav"
seamless "$tmp/a4.wav" "$len" "$tmp/l4.wav"
sx "$tmp/l4.wav" "$out/land-thoi-tiet-xau.wav" norm -5

# The combat screen's win fanfare: a bright rising arpeggio and a held major chord.
fan=()
for f in 392.00 523.25 659.26 783.99; do
  n="$tmp/fan${#fan[@]}.wav"
  sx -n -r "$rate" -c 1 -b 16 "$n" synth 0.14 square "$f" square "$(awk "BEGIN { print $f * 2 }")" remix - vol 0.3 lowpass 2400 fade q 0.005 0.14 0.03
  fan+=("$n")
done
sx -n -r "$rate" -c 1 -b 16 "$tmp/fanchord.wav" synth 1.1 square 523.25 square 659.26 square 783.99 sine 1046.5 remix - vol 0.22 lowpass 2600 fade q 0.01 1.1 0.6
sx "${fan[@]}" "$tmp/fanchord.wav" "$out/win_fanfare.wav" reverb 30 50 50 norm -3
# The lose tone: three falling notes and a long low one that sinks away.
lose=()
for f in 392.00 369.99 349.23; do
  n="$tmp/lose${#lose[@]}.wav"
  sx -n -r "$rate" -c 1 -b 16 "$n" synth 0.32 sawtooth "$f" vol 0.4 lowpass 900 fade q 0.02 0.32 0.1
  lose+=("$n")
done
sx -n -r "$rate" -c 1 -b 16 "$tmp/losel.wav" synth 1.0 sawtooth 329.63-277.18 vol 0.4 lowpass 800 tremolo 6 30 fade q 0.02 1.0 0.5
sx "${lose[@]}" "$tmp/losel.wav" "$out/lose_tone.wav" reverb 20 50 40 norm -4
# The dice roll: a rattle of short wooden knocks that slow down, then one last knock.
knocks=("$tmp/ksil.wav")
sx -n -r "$rate" -c 1 -b 16 "$tmp/ksil.wav" trim 0 1.3
i=0
for t in 0.00 0.07 0.13 0.20 0.26 0.34 0.41 0.50 0.58 0.68 0.80 0.95 1.12; do
  fq=$((700 + (i * 137) % 500))
  sx -n -r "$rate" -c 1 -b 16 "$tmp/k$i.wav" synth 0.05 pinknoise synth 0.05 sine amod "$fq" vol 0.9 bandpass "$fq" 300 fade q 0.001 0.05 0.04
  at "$tmp/k$i.wav" "$t" "$tmp/kd$i.wav"
  knocks+=("$tmp/kd$i.wav")
  i=$((i + 1))
done
mix "$tmp/dice.wav" "${knocks[@]}"
sx "$tmp/dice.wav" "$out/dice_roll.wav" trim 0 1.3 norm -3
# The chest opening: a soft creak of the lid, then a rising sparkle of bells.
sx -n -r "$rate" -c 1 -b 16 "$tmp/creak.wav" synth 0.35 sawtooth 110-70 vol 0.35 lowpass 700 tremolo 30 80 fade q 0.03 0.35 0.1
sp=()
for f in 1046.5 1318.5 1568.0 2093.0 2637.0; do
  n="$tmp/sp${#sp[@]}.wav"
  sx -n -r "$rate" -c 1 -b 16 "$n" synth 0.09 sine "$f" fade q 0.002 0.09 0.06 vol 0.45
  sp+=("$n")
done
sx -n -r "$rate" -c 1 -b 16 "$tmp/bell.wav" synth 1.0 sine 2093.0 sine 2637.0 remix - fade l 0.002 1.0 0.95 vol 0.3
sx "$tmp/creak.wav" "${sp[@]}" "$tmp/bell.wav" "$out/chest_open.wav" reverb 40 50 70 norm -3

# The arena's and the combat screen's music: a brisk four-bar loop in A minor (Am - F - C - G),
# a plucked bass on every beat, an off-beat chord stab and a soft drum, 1.6 s a bar. Like the home
# music, the bars run twice through the reverb and the second pass is kept, so the loop joins.
battle_roots=(110.00 87.31 130.81 98.00)
battle_chords=("220.00 261.63 329.63" "174.61 220.00 261.63" "196.00 261.63 329.63" "196.00 246.94 293.66")
sx -n -r "$rate" -c 1 -b 16 "$tmp/kick.wav" synth 0.4 sine 120-45 vol 0.8 fade q 0.002 0.4 0.3
sx -n -r "$rate" -c 1 -b 16 "$tmp/snare.wav" synth 0.4 whitenoise vol 0.25 highpass 1500 fade q 0.002 0.4 0.35
sx -n -r "$rate" -c 1 -b 16 "$tmp/rest.wav" trim 0 0.4
battle_bars=()
for i in 0 1 2 3; do
  read -r a b c <<<"${battle_chords[$i]}"
  r=${battle_roots[$i]}
  sx -n -r "$rate" -c 1 -b 16 "$tmp/bb$i.wav" synth 0.4 pluck "$r" vol 0.7 fade q 0.005 0.4 0.15
  sx "$tmp/bb$i.wav" "$tmp/bb$i.wav" "$tmp/bb$i.wav" "$tmp/bb$i.wav" "$tmp/bbass$i.wav"
  sx -n -r "$rate" -c 1 -b 16 "$tmp/bst$i.wav" synth 0.2 square "$a" square "$b" square "$c" remix - vol 0.12 lowpass 1800 fade q 0.005 0.2 0.1 pad 0.2 0
  sx "$tmp/bst$i.wav" "$tmp/bst$i.wav" "$tmp/bst$i.wav" "$tmp/bst$i.wav" "$tmp/bstabs$i.wav"
  sx "$tmp/kick.wav" "$tmp/snare.wav" "$tmp/kick.wav" "$tmp/snare.wav" "$tmp/bdrum$i.wav"
  mix "$tmp/bbar$i.wav" "$tmp/bbass$i.wav" "$tmp/bstabs$i.wav" "$tmp/bdrum$i.wav"
  battle_bars+=("$tmp/bbar$i.wav")
done
sx "${battle_bars[@]}" "${battle_bars[@]}" "$out/battle_music.wav" reverb 25 50 50 trim 6.4 6.4 norm -4

ls -l "$out"
