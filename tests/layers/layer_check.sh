#!/usr/bin/env bash
# The layer check on a small tree of its own: quiet when every include goes
# down the layers, and naming file and line of each one that goes back up.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
git init -q .
put() { mkdir -p "$(dirname "$1")"; printf '%s\n' "${@:2}" > "$1"; }

put base/types.h '#pragma once'
put engine/node.h '#pragma once' '#include "base/types.h"'
put engine/gfx/renderer.h '#pragma once' '#include <GL/gl.h>' '#include "engine/node.h"'
put city/area.cpp '#include "city/area.h"' '#include "engine/gfx/renderer.h"' '#include "rules/mission.h"'
put city/area.h '#pragma once'
put rules/mission.h '#pragma once' '#include "engine/node.h"'
put ui/app.h '#pragma once' '#include "rules/mission.h"'
put tests/core/test_core_node.cpp '#include "engine/node.h"' '#include "helper.h"'
put tests/core/helper.h '#pragma once'
put tests/ui/test_ui_app.cpp '#include "tests/harness/harness.h"' '#include "ui/app.h"'
put tests/city/city_fixture.h '#pragma once' '#include "city/area.h"'
put tests/missions/test_missions_x.cpp '#include "tests/city/city_fixture.h"'
git add -A

out=$("$check" "$tree" 2>&1) || { echo "a clean tree failed:"; echo "$out"; exit 1; }

# Backwards: the engine reaching up, the city reaching sideways into the
# menu kit, GL below the renderer, the engine's own tests into the harness,
# the city's tests into the fixtures of the missions' (the other way is fine).
put engine/node.cpp '#include "engine/node.h"' '#include "ui/app.h"'
put city/street.cpp '#include "base/types.h"' '' '#include "ui/app.h"'
put rules/tag.cpp '#include <GL/gl.h>'
put tests/core/test_core_pool.cpp '#include "tests/harness/harness.h"'
put tests/city/test_city_y.cpp '#include "tests/missions/missions_fixture.h"'
git add -A
set +e
out=$("$check" "$tree" 2>&1)
rc=$?
set -e
echo "$out"
[ "$rc" -eq 1 ] || { echo "expected exit 1, got $rc"; exit 1; }
for want in 'engine/node.cpp:2: ' 'city/street.cpp:3: ' 'rules/tag.cpp:1: ' 'tests/core/test_core_pool.cpp:1: ' \
            'tests/city/test_city_y.cpp:1: ' 'layer check: 5 backwards include(s)'; do
  grep -qF "$want" <<<"$out" || { echo "missing: $want"; exit 1; }
done
