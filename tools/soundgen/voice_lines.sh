#!/bin/sh
# Voices the announcer's lines: every entry of content/data/VoiceLines.json ("clip": "what is
# said") becomes content/sounds/<clip>.wav, spoken by espeak-ng and made into a game sound by
# sox (silence trimmed, a little lower and fuller, a short room, levelled; 16 kHz mono).
#
# The files are committed, so building and playing the game needs neither tool; run this after
# changing the lines:   apt-get install espeak-ng sox jq && tools/soundgen/voice_lines.sh
set -eu
cd "$(dirname "$0")/../.."
lines=content/data/VoiceLines.json
out=content/sounds
for tool in espeak-ng sox jq; do
  command -v "$tool" >/dev/null || { echo "voice_lines: needs $tool (apt-get install espeak-ng sox jq)" >&2; exit 1; }
done
mkdir -p "$out"
raw=$(mktemp --suffix=.wav)
trap 'rm -f "$raw"' EXIT
jq -r 'to_entries[] | "\(.key)\t\(.value)"' "$lines" | while IFS="$(printf '\t')" read -r clip text; do
  case "$clip" in *[!a-z0-9_]*|"") echo "voice_lines: '$clip' is not a plain clip name" >&2; exit 1 ;; esac
  espeak-ng -v en-us+m3 -s 135 -p 30 -w "$raw" -- "$text"
  sox "$raw" -r 16000 -b 16 -c 1 "$out/$clip.wav" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
    gain -8 pitch -150 bass +4 reverb 15 50 60 gain -n -1
  echo "$out/$clip.wav: $text"
done
