#!/usr/bin/env bash
# Faults planted in a scratch copy of the program, never in the tree, each
# at random one time in three and each woken by its own variable, so that
# one planted build serves them all:
#   go      the sound helper ignores a "go" line (FD_PLANT_GO): the new
#           message never sounds; the replacing rows must fail;
#   sleep   a 150 ms sleep on the main thread at the start of FKeyPhone
#           (FD_PLANT_SLEEP): the stalled-server and silent-server rows
#           must fail on the loop's hold;
#   nomend  an auto-repeated F-key taken as a press again (FD_PLANT_NOMEND,
#           always, not at random: the held key's mend taken out): the
#           held-key rows must fail on keyed silence.
# Each plant must fail its rows in each of RUNS whole runs (5 when not
# given); with a plain build folder given, the same rows of its
# test_realplayer must pass RUNS runs. The runs set aside, with their
# evidence, are counted and shown.
#
# Usage: voice.sh [RUNS] [PLAIN_BUILD_DIR] [PLANT...]
# The scratch copy and its build go in $FD_PLANT_DIR (default
# ${TMPDIR:-/tmp}/fdplant-voice), kept between calls so that a second call
# builds only what changed; FD_PLANT_JOBS (default 2) compile jobs.
set -u
TREE=$(cd "$(dirname "$0")/../.." && pwd)
RUNS=${1:-5}
PLAIN=${2:-}
shift 2 2>/dev/null || shift $#
PLANTS=("$@")
[ ${#PLANTS[@]} -gt 0 ] || PLANTS=(go sleep nomend)
DIR=${FD_PLANT_DIR:-${TMPDIR:-/tmp}/fdplant-voice}
COPY="$DIR/tree"
BUILD="$DIR/build"
mkdir -p "$COPY"
# The tree as it stands, times kept; a planted file stays as it was planted
# until its file in the tree changes (a second call rebuilds what changed).
tar -C "$TREE" --exclude='./build*' --exclude='./.git' -cf - . |
  tar -C "$COPY" --keep-newer-files -xf - 2>/dev/null || { echo "FAIL: no scratch copy"; exit 1; }

python3 - "$COPY" <<'EOF' || exit 1
import sys
tree = sys.argv[1]
def plant(path, edits):
    p = f"{tree}/{path}"
    s = open(p).read()
    if "FD_PLANT_" in s:
        return  # planted by an earlier call
    for anchor, text, before in edits:
        if s.count(anchor) != 1:
            sys.exit(f"FAIL: the plant's anchor is not once in {p}: {anchor!r}")
        s = s.replace(anchor, text + anchor if before else anchor + text)
    open(p, "w").write(s)
ONE_IN_THREE = "[] { static std::mt19937 g{std::random_device{}()}; return g() % 3 == 0; }()"
INCLUDES = "#include <cstdlib>\n#include <random>\n#include <unistd.h>\n"
plant("src/platform/soundhelper.cpp", [
    ("#include <cstdio>\n", INCLUDES, False),
    ('      } else if (l.verb == "go") {\n',
     f'        if (std::getenv("FD_PLANT_GO") && {ONE_IN_THREE}) continue;\n', False),
])
plant("src/keying/phonefrm_keyer.cpp", [
    ("void PhoneKeyer::FKeyPhone(int keyCode) {\n",
     f'  if (std::getenv("FD_PLANT_SLEEP") && {ONE_IN_THREE}) ::usleep(150000);\n', False),
])
s = open(f"{tree}/src/keying/phonefrm_keyer.cpp").read()
if not s.startswith(INCLUDES):
    open(f"{tree}/src/keying/phonefrm_keyer.cpp", "w").write(INCLUDES + s)
plant("src/platform/keys.cpp", [
    ("#include <utility>\n", "#include <cstdlib>\n", False),
    ("bool repeatedFunctionKey(const QKeyEvent* e) {\n", '  if (std::getenv("FD_PLANT_NOMEND")) return false;\n', False),
])
EOF

source "$TREE/tests/plants/build.bash"
build_planted test_realplayer fdmodemshim

filter_of() {
  case $1 in
    go) echo '*ReplacedWhileSounding*' ;;
    sleep) echo '*StalledServer*:*ASilentSoundServer*' ;;
    nomend) echo '*HeldFKey*' ;;
  esac
}
variable_of() {
  case $1 in
    go) echo FD_PLANT_GO ;;
    sleep) echo FD_PLANT_SLEEP ;;
    nomend) echo FD_PLANT_NOMEND ;;
  esac
}

# Runs the rows of plant $2 RUNS times with the test program $3, the plant
# woken when $4 is "planted"; $1 names the runs. Prints each run's end, its
# failed rows with their first failure line, and its set-aside runs;
# SEEN_FAILED is how many whole runs failed.
run_rows() {
  local name=$1 plant=$2 program=$3 how=$4 i rc asides out
  SEEN_FAILED=0
  for i in $(seq 1 "$RUNS"); do
    asides="$DIR/$name-$plant-$i.asides"
    out="$DIR/$name-$plant-$i.out"
    : >"$asides"
    if [ "$how" = planted ]; then
      env "$(variable_of "$plant")=1" FD_SET_ASIDE_LOG="$asides" FIELDDAY_REQUIRE_SOUND=1 \
        "$program" --gtest_filter="$(filter_of "$plant")" >"$out" 2>&1
    else
      FD_SET_ASIDE_LOG="$asides" FIELDDAY_REQUIRE_SOUND=1 "$program" --gtest_filter="$(filter_of "$plant")" >"$out" 2>&1
    fi
    rc=$?
    if [ $rc -eq 0 ]; then
      echo "$name $plant run $i: passed, $(grep -c '' "$asides") runs set aside"
    else
      SEEN_FAILED=$((SEEN_FAILED + 1))
      echo "$name $plant run $i: failed ($(grep -c '^\[  FAILED  \] .*ms)$' "$out") rows), $(grep -c '' "$asides") runs set aside"
      grep '^\[  FAILED  \] .*ms)$' "$out" | sed 's/^/  /'
      # Each failed row's first failure, its message's first line.
      awk '/: Failure$/ { getline; print "  first failure: " $0; exit }' "$out"
    fi
    sed 's/^/  set aside: /' "$asides"
  done
}

status=0
for plant in "${PLANTS[@]}"; do
  run_rows planted "$plant" "$BUILD/test_realplayer" planted
  echo "planted $plant: $SEEN_FAILED of $RUNS whole runs failed"
  [ "$SEEN_FAILED" -eq "$RUNS" ] || status=1
  if [ -n "$PLAIN" ]; then
    run_rows plain "$plant" "$PLAIN/test_realplayer" plain
    echo "plain $plant: $((RUNS - SEEN_FAILED)) of $RUNS whole runs passed"
    [ "$SEEN_FAILED" -eq 0 ] || status=1
  fi
done
exit $status
