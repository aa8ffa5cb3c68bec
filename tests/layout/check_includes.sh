#!/usr/bin/env bash
# Includes run one way, so no library ever needs one that needs it back. Run by ctest;
# prints each offending line and fails when there is one.
#
# The order, written here once. A folder includes itself and the folders on the lines
# above it, never the others on its own line nor any below it. A subfolder on a line
# of its own is a library that stands apart from the rest of its folder: the learn and
# links menus (editor/midi) stand on the processor, the VAIVEN dock (editor/vaiven) on
# them, and the rest of the editor on both.
layers=(
  "core"
  "midi pad ui"
  "processor"
  "editor/midi"
  "editor/vaiven"
  "editor"
  "tests"
  "bench"
)
#
# Besides, every project include names its path from the project root in quotes, and
# the sound core includes no JUCE module but the four it links (never a GUI module).
set -euo pipefail
cd "$(dirname "$0")/../.."

declare -A rank
folders=()
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do
    rank[$folder]=$i
    folders+=("$folder")
  done
done

# The folder of the order that a path lies in: the longest one it starts with.
folder_of() {
  local best=""
  for folder in "${folders[@]}"; do
    if [[ "$1" == "$folder/"* && ${#folder} -gt ${#best} ]]; then best=$folder; fi
  done
  echo "$best"
}

core_juce='^(juce_core|juce_audio_basics|juce_audio_formats|juce_dsp)/'
top_folders=$(printf '%s\n' "${folders[@]}" | cut -d/ -f1 | sort -u | tr '\n' ' ')

bad=0
report() { echo "$1  ($2)"; bad=1; }

while IFS= read -r line; do
  file=${line%%:*}
  from=$(folder_of "$file")
  if [[ "$line" =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    header=${BASH_REMATCH[1]}
    to=$(folder_of "$header")
    if [[ -z "$to" ]]; then
      report "$line" "name the path from the project root"
    elif [[ "$to" != "$from" && ${rank[$to]} -ge ${rank[$from]} ]]; then
      report "$line" "$from may not include $to"
    fi
  elif [[ "$from" == core && "$line" =~ \#[[:space:]]*include[[:space:]]*\<(juce_[^>]+)\> ]]; then
    [[ "${BASH_REMATCH[1]}" =~ $core_juce ]] || report "$line" "the sound core links no other JUCE module"
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' $top_folders --include='*.h' --include='*.cpp')

exit $bad
