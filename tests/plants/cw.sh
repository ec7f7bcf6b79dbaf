#!/usr/bin/env bash
# A fault planted in a scratch copy of the program, never in the tree: every
# key-down of a CW message held 60 ms past its unit, at random one message
# in two (a call of the program's own that blocks; with FD_PLANT_HOLD=spin,
# a busy loop of its own instead). The CW scenario must fail in each of RUNS
# whole runs (5 when not given), each on a dot keyed as a dash; with a plain
# build folder given, the same scenario on its program must pass RUNS runs.
# The runs set aside, with their evidence, are counted and shown.
#
# Usage: cw.sh [RUNS] [PLAIN_BUILD_DIR]
# The scratch copy and its build go in $FD_PLANT_DIR (default
# ${TMPDIR:-/tmp}/fdplant-cw), kept between calls so that a second call
# builds only what changed; FD_PLANT_JOBS (default 2) compile jobs.
set -u
TREE=$(cd "$(dirname "$0")/../.." && pwd)
RUNS=${1:-5}
PLAIN=${2:-}
DIR=${FD_PLANT_DIR:-${TMPDIR:-/tmp}/fdplant-cw}
COPY="$DIR/tree"
BUILD="$DIR/build"
mkdir -p "$COPY"
# The copy: a file whose text differs from the copy's is written anew (and so
# built again), the others are left as they are.
python3 - "$TREE" "$COPY" <<'EOF' || { echo "FAIL: no scratch copy"; exit 1; }
import os, shutil, sys
tree, copy = sys.argv[1], sys.argv[2]
for top, dirs, files in os.walk(tree):
    if top == tree:
        dirs[:] = [d for d in dirs if not d.startswith("build") and d != ".git"]
    there = os.path.join(copy, os.path.relpath(top, tree))
    os.makedirs(there, exist_ok=True)
    for f in files:
        a, b = os.path.join(top, f), os.path.join(there, f)
        if os.path.islink(a) or not os.path.isfile(a):
            continue
        with open(a, "rb") as fa:
            text = fa.read()
        if os.path.exists(b):
            with open(b, "rb") as fb:
                if fb.read() == text:
                    continue
        with open(b, "wb") as fb:
            fb.write(text)
        shutil.copymode(a, b)
EOF

# The plant: a message is chosen at the start of its drain; each of its
# key-downs, once its unit is up, is held 60 ms more.
python3 - "$COPY/src/keying/cwkeyer.cpp" <<'EOF' || exit 1
import sys
p = sys.argv[1]
s = open(p).read()
def put(anchor, text, before=False):
    global s
    if s.count(anchor) != 1:
        sys.exit(f"FAIL: the plant's anchor is not once in {p}: {anchor!r}")
    s = s.replace(anchor, text + anchor if before else anchor + text)
put("namespace fd {\nnamespace {\n", """bool plantHeld = false;
void plantHold() {
  if (!plantHeld) return;
  if (std::getenv("FD_PLANT_HOLD") && std::string(std::getenv("FD_PLANT_HOLD")) == "spin") {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
    while (std::chrono::steady_clock::now() < end) {}
  } else {
    ::usleep(60000);
  }
}
""")
put("#include <utility>\n", "#include <chrono>\n#include <cstdlib>\n#include <random>\n#include <string>\n#include <unistd.h>\n")
put("  return !stopped_;\n}\n\nvoid CWKeyer::Transmit", "  if (keyDown) plantHold();\n", before=True)
put("  s.CWSending = 1;\n", "  { static std::mt19937 g{std::random_device{}()}; plantHeld = g() % 2 == 0; }\n")
open(p, "w").write(s)
EOF

source "$TREE/tests/plants/build.bash"
build_planted program fdmodemshim

# Runs the scenario (the tree's own) RUNS times on the program folder $2 with
# the shim $3; $1 names the runs. Prints each run's end and its set-aside
# runs; SEEN_FAILED is how many runs failed on a dot keyed as a dash that the
# machine's evidence does not cover (the plant's fault), SEEN_OTHER how many
# failed otherwise.
run_scenario() {
  local name=$1 program=$2 shim=$3 i rc asides
  SEEN_FAILED=0 SEEN_OTHER=0
  for i in $(seq 1 "$RUNS"); do
    asides="$DIR/$name-$i.asides"
    : >"$asides"
    FD_SET_ASIDE_LOG="$asides" bash "$TREE/tests/e2e/cw_keyer.sh" "$program" "$DIR/$name-$i" "$shim" >"$DIR/$name-$i.out" 2>&1
    rc=$?
    if [ $rc -eq 0 ]; then
      echo "$name run $i: passed, $(grep -c '' "$asides") key runs set aside"
    elif grep -q -E '^FAIL: .*element [0-9]+, a dot, keyed' "$DIR/$name-$i/e2e.log" 2>/dev/null; then
      SEEN_FAILED=$((SEEN_FAILED + 1))
      echo "$name run $i: failed, $(grep -c '' "$asides") key runs set aside before: $(grep -m1 '^FAIL:' "$DIR/$name-$i/e2e.log")"
    else
      SEEN_OTHER=$((SEEN_OTHER + 1))
      echo "$name run $i: failed otherwise (status $rc): $(grep -m1 'FAIL' "$DIR/$name-$i.out")"
    fi
    sed 's/^/  set aside: /' "$asides"
  done
}

status=0
run_scenario planted "$BUILD/program" "$BUILD/libfdmodemshim.so"
echo "planted: $SEEN_FAILED of $RUNS runs failed on a dot keyed as a dash"
[ "$SEEN_FAILED" -eq "$RUNS" ] || status=1
if [ -n "$PLAIN" ]; then
  run_scenario plain "$PLAIN/program" "$PLAIN/libfdmodemshim.so"
  passed=$((RUNS - SEEN_FAILED - SEEN_OTHER))
  echo "plain: $passed of $RUNS runs passed"
  [ "$passed" -eq "$RUNS" ] || status=1
fi
exit $status
