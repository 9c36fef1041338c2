#!/usr/bin/env bash
# Writes the seed corpus of codec_fuzz into DIR: every JSON fixture once per record type, behind the
# type-selecting first byte.  Usage: tests/fuzz/seed_corpus.sh DIR
set -euo pipefail
dir=${1:?usage: seed_corpus.sh DIR}
here=$(cd "$(dirname "$0")" && pwd)
types=57  # the number of entries in allChecks() of codec_fuzz.cpp
mkdir -p "$dir"
for f in "$here"/../fixtures/json/*.json; do
  name=$(basename "$f" .json)
  for ((i = 0; i < types; i++)); do
    { printf "\\x$(printf %02x $i)"; cat "$f"; } >"$dir/$name-$i"
  done
done
