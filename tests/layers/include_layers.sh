#!/usr/bin/env bash
# The include direction of the source tree: a folder includes only headers of its own folder and
# of the layers below it,
#
#   platform <- kit <- data <- frame <- records, launch <- manager, player <- tools
#
# (folders on one line do not include each other), only launch/ and platform/real/ include the
# real machine's headers, and the layers below frame/ do not name frame's Module, not even
# declared ahead. Lists every line that breaks this and fails when there is one.
set -euo pipefail
src=${1:?usage: include_layers.sh SRC_DIR}

declare -A rank=([platform]=0 [kit]=1 [data]=2 [frame]=3 [records]=4 [launch]=4 [manager]=5
                 [player]=5 [tools]=6)

# The layer of a path below src/: its first folder.
layer() { echo "${1%%/*}"; }

wrong=0
while IFS= read -r file; do
  from=$(layer "${file#"$src"/}")
  [[ -n ${rank[$from]+set} ]] || continue
  while IFS=: read -r line target; do
    to=$(layer "$target")
    [[ -n ${rank[$to]+set} ]] || continue
    why=""
    if [[ $to != "$from" ]] && (( rank[$to] >= rank[$from] )); then
      why="$from may not include $to"
    elif [[ $target == platform/real/* && $from != launch && ${file#"$src"/} != platform/real/* ]]; then
      why="only launch/ includes the real machine"
    fi
    if [[ -n $why ]]; then
      echo "${file#"$src"/}:$line: #include \"$target\": $why"
      wrong=$((wrong + 1))
    fi
  done < <(grep -nE '^#include "[^"]+/[^"]+"' "$file" | sed -E 's/^([0-9]+):#include "([^"]+)".*/\1:\2/')
  if (( rank[$from] < rank[frame] )); then
    while IFS=: read -r line _; do
      echo "${file#"$src"/}:$line: names Module: $from is below frame"
      wrong=$((wrong + 1))
    done < <(sed -E 's/"([^"\\]|\\.)*"/""/g; s://.*$::' "$file" | grep -nE '\bModule\b' || true)
  fi
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)

echo "$wrong line(s) against the layers"
(( wrong == 0 ))
