#!/usr/bin/env bash
# The sound core stands alone: its files include only the core itself, the standard
# library and the four JUCE modules it links (never the processor, MIDI, pad, UI,
# editor or a JUCE GUI module). Run by ctest; prints each offending line.
set -euo pipefail
cd "$(dirname "$0")/../.."

allowed='^(core/|juce_core/|juce_audio_basics/|juce_audio_formats/|juce_dsp/)'
bad=0
while IFS= read -r line; do
  file=${line%%:*}
  header=$(sed -E 's/.*#include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$line")
  case "$header" in
    */*) [[ "$header" =~ $allowed ]] || { echo "$line"; bad=1; } ;;
    juce_*) [[ "$header" =~ ^juce_(core|audio_basics|audio_formats|dsp)\.h$ ]] || { echo "$line"; bad=1; } ;;
    *\"*|*.h) [[ "$line" == *'<'* ]] || { echo "$line (name the path from the project root)"; bad=1; } ;;
  esac
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' core --include='*.h' --include='*.cpp')
exit $bad
