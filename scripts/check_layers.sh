#!/usr/bin/env bash
# The layer check: every #include "..." of ours must point at the file's own
# folder or at a folder its layer may call, directly or through the layers
# below. Fails with file:line for each backwards include. The table below is
# the only statement of the arrows; cmake/layers.cmake links in this order.
# Usage: scripts/check_layers.sh [tree]   (default: this checkout)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# folder: the folders it may include directly (the rest follows by closure).
# "platform" is platform/*.h alone; sdl/ and scripted/ are its two bodies;
# assets/gen is the generators, assets/gen_*.cpp.
read -r -d '' TABLE <<'EOF' || true
base:
platform:          base
platform/sdl:      platform
platform/scripted: platform
assets/formats:    base
assets:            assets/formats
assets/lib:        assets
assets/gen:        assets/lib
engine:            base assets platform
engine/gfx:        engine
rules:             engine
effects:           engine/gfx rules
weapons:           effects
city:              effects
player:            city weapons
forces:            player
ui:                engine/gfx rules
missions:          forces ui
menus:             ui player effects
run:               missions menus
app:               run
tools:             run platform/scripted
bench:             run platform/scripted
EOF
declare -A MAY=()
while read -r folder deps; do
  MAY[${folder%:}]=$deps
done <<<"$TABLE"
# tests/<folder>: the layer whose library it links (default: the same name).
declare -A TEST_LAYER=(
  [core]=engine [gfx]=engine/gfx [assets]=engine/gfx [sound]=engine
  [fuzz]=engine [platform]=platform/sdl [harness]=run [smoke]=base
)
# System headers: SDL only inside the platform; GL not below the renderer.
SDL_FOLDERS="platform platform/sdl platform/scripted tests/platform"
GL_FORBIDDEN="base assets assets/formats assets/lib assets/gen engine rules"

# Every folder a folder may reach, itself included, worked out once.
declare -A REACH=()
close_over() {
  local f=$1 out d r
  [ -n "${REACH[$f]+x}" ] && return
  out=" $f "
  for d in ${MAY[$f]:-}; do
    close_over "$d"
    for r in ${REACH[$d]}; do
      case "$out" in *" $r "*) ;; *) out+="$r " ;; esac
    done
  done
  REACH[$f]=$out
}
for f in "${!MAY[@]}"; do close_over "$f"; done

# The folder a path belongs to (into FOLDER): the longest table entry that
# prefixes it; platform/ and assets/ count only for their own files.
folder_of() {
  local path=$1 dir k
  FOLDER=""
  case "$path" in assets/gen_*) FOLDER=assets/gen; return ;; esac
  dir=${path%/*}
  [ "$dir" = "$path" ] && dir=.
  for k in "${!MAY[@]}"; do
    if [ "$dir" = "$k" ] || [[ "$dir" == "$k"/* && "$k" != platform && "$k" != assets ]]; then
      [ ${#k} -gt ${#FOLDER} ] && FOLDER=$k
    fi
  done
}

INCLUDE_RE='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]*)[>"]'
failures=0
while IFS= read -r file; do
  folder_of "$file"
  from=$FOLDER
  allowed=""
  case "$file" in
    tests/*)
      sub=${file#tests/}; sub=${sub%%/*}
      layer=${TEST_LAYER[$sub]:-$sub}
      [ -n "${MAY[$layer]+x}" ] || { echo "$file: tests/$sub has no layer in scripts/check_layers.sh"; failures=$((failures+1)); continue; }
      allowed="${REACH[$layer]} tests/$sub"
      # The harness brings the whole game and a scripted window; the engine's
      # own tests run without either.
      [ "$sub" = core ] || allowed+=" tests/harness platform/scripted"
      from=tests/$sub
      ;;
    *)
      [ -n "$from" ] || continue
      allowed=${REACH[$from]}
      ;;
  esac
  while IFS=: read -r line text; do
    [[ "$text" =~ $INCLUDE_RE ]] || continue
    kind=${BASH_REMATCH[1]} target=${BASH_REMATCH[2]}
    if [ "$kind" = "<" ]; then
      case "$target" in
        SDL*|SDL2/*)
          case " $SDL_FOLDERS " in *" $from "*) ;; *)
            echo "$file:$line: $from may not include <$target> (SDL stays in platform/)"; failures=$((failures+1)) ;;
          esac ;;
        GL/*)
          case " $GL_FORBIDDEN " in *" $from "*)
            echo "$file:$line: $from may not include <$target> (GL starts at engine/gfx/)"; failures=$((failures+1)) ;;
          esac ;;
      esac
      continue
    fi
    # Relative includes name a file next to the includer.
    if [[ "$target" != */* ]] && [ -f "${file%/*}/$target" ]; then continue; fi
    folder_of "$target"
    to=$FOLDER
    case "$target" in tests/*) to=${target#tests/}; to=tests/${to%%/*} ;; esac
    [ -n "$to" ] || continue
    # A test may use the fixtures of the tests of a layer below its own.
    if [[ "$from" == tests/* && "$to" == tests/* && "$to" != tests/harness ]]; then
      below=${to#tests/}
      below=${TEST_LAYER[$below]:-$below}
      case " ${REACH[$layer]} " in *" $below "*) continue ;; esac
    fi
    case " $allowed " in *" $to "*) ;; *)
      echo "$file:$line: $from may not include \"$target\" ($to is not below $from)"
      failures=$((failures+1)) ;;
    esac
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' '*.c' | sort)

if [ "$failures" -gt 0 ]; then
  echo "layer check: $failures backwards include(s); the arrows are in scripts/check_layers.sh"
  exit 1
fi
echo "layer check: every include follows the layers"
