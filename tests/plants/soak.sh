#!/usr/bin/env bash
# Faults planted in a scratch copy of the program, never in the tree, each
# woken by its own variable, so that one planted build serves them all:
#   triple        the cluster link's turn does its work three times over
#                 (FD_PLANT_TRIPLE=cluster: each arrival of data spins twice
#                 the thread's CPU time since the last one ended);
#   grow-cluster  work that grows with the flood at each turn of the
#   grow-agw      cluster link, the AGW link, the rig's serial port
#   grow-radio    (FD_PLANT_GROW_<SITE>=<ms per MB taken in so far>).
# Each plant must fail its soak on a bound of the loop's work ("a turn
# worked ..." or "the turns worked ...") in each of RUNS whole runs (5 when
# not given); with a plain build folder given, the same soaks of its
# test_spots and test_rig must pass RUNS runs.
#
# Usage: soak.sh [RUNS] [PLAIN_BUILD_DIR] [PLANT...]
# The scratch copy and its build go in $FD_PLANT_DIR (default
# ${TMPDIR:-/tmp}/fdplant-soak), kept between calls so that a second call
# builds only what changed; FD_PLANT_JOBS (default 2) compile jobs.
set -u
TREE=$(cd "$(dirname "$0")/../.." && pwd)
RUNS=${1:-5}
PLAIN=${2:-}
shift 2 2>/dev/null || shift $#
PLANTS=("$@")
[ ${#PLANTS[@]} -gt 0 ] || PLANTS=(triple grow-cluster grow-agw grow-radio)
DIR=${FD_PLANT_DIR:-${TMPDIR:-/tmp}/fdplant-soak}
COPY="$DIR/tree"
BUILD="$DIR/build"
mkdir -p "$COPY"
# The tree as it stands, times kept (a second call rebuilds what changed).
tar -C "$TREE" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$COPY" -xf - ||
  { echo "FAIL: no scratch copy"; exit 1; }

python3 - "$COPY" <<'EOF' || exit 1
import sys
copy = sys.argv[1]
# Replaces the anchor, which must be in the file once, by the text.
def plant(path, anchor, text):
    p = f"{copy}/{path}"
    s = open(p).read()
    if s.count(anchor) != 1:
        sys.exit(f"FAIL: the plant's anchor is not once in {p}: {anchor!r}")
    open(p, "w").write(s.replace(anchor, text))
open(f"{copy}/src/platform/plant.h", "w").write(r'''#pragma once
#include <cstdlib>
#include <cstring>
#include <ctime>
namespace plant {
inline double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
inline void spin(double ms) {
  const double end = cpuMs() + ms;
  while (cpuMs() < end) {}
}
struct Site {
  const char* name;
  const char* grow;
  double last = -1, total = 0;
};
// One turn of a site that took in `bytes`.
inline void turn(Site& s, long long bytes) {
  const char* t = std::getenv("FD_PLANT_TRIPLE");
  if (t && std::strcmp(t, s.name) == 0 && s.last >= 0) spin(2 * (cpuMs() - s.last));
  if (const char* g = std::getenv(s.grow)) {
    s.total += bytes;
    spin(std::atof(g) * s.total / (1024.0 * 1024.0));
  }
  s.last = cpuMs();
}
}  // namespace plant
''')
inc = '#include "platform/plant.h"\n\nnamespace fd {\n'
# A site: the line that reads what a turn took in becomes a turn of the plant.
def site(path, read, name, grow, use):
    plant(path, "\nnamespace fd {\n", "\n" + inc)
    indent = read[:len(read) - len(read.lstrip())]
    plant(path, read, f"{indent}static plant::Site site{{\"{name}\", \"{grow}\"}};\n" + use)
site("src/spots/spotlinks.cpp", "  intake.receiveTelnet(QString::fromLatin1(Winsock1->readAll()));\n", "cluster",
     "FD_PLANT_GROW_CLUSTER",
     "  const QByteArray got = Winsock1->readAll();\n  plant::turn(site, got.size());\n"
     "  intake.receiveTelnet(QString::fromLatin1(got));\n")
site("src/platform/agwclient.cpp", "      frames_.feed(socket_.readAll());\n", "agw", "FD_PLANT_GROW_AGW",
     "      const QByteArray got = socket_.readAll();\n      plant::turn(site, got.size());\n"
     "      frames_.feed(got);\n")
site("src/platform/serial.cpp", "    bytes = port_.readAll();\n", "radio", "FD_PLANT_GROW_RADIO",
     "    bytes = port_.readAll();\n    plant::turn(site, bytes.size());\n")
EOF

source "$TREE/tests/plants/build.bash"
build_planted test_spots test_rig

# Each plant: its variable, the soak it must fail.
declare -A SETTING=(
  [triple]="FD_PLANT_TRIPLE=cluster"
  [grow-cluster]="FD_PLANT_GROW_CLUSTER=20"
  [grow-agw]="FD_PLANT_GROW_AGW=2"
  [grow-radio]="FD_PLANT_GROW_RADIO=5000"
)
declare -A SOAK=(
  [triple]="test_spots HostilePeer.ClusterSendsMegabytesWithoutALineEnd"
  [grow-cluster]="test_spots HostilePeer.ClusterSendsMegabytesWithoutALineEnd"
  [grow-agw]="test_spots HostilePeer.AgwEngineAnnouncesA4GBFrameAndStreams"
  [grow-radio]="test_rig HostileRadio.RandomBytesAt56000BaudForTheWholeRun"
)
# Runs one soak of build $1 (test executable $2, row $3) with the variable
# $4 (or none); $5 names the output. RC is its status.
soak() {
  local build=$1 exe=$2 row=$3 setting=$4 out=$5
  env ${setting:+"$setting"} QT_QPA_PLATFORM=offscreen "$build/$exe" --gtest_filter="$row" >"$out" 2>&1
  RC=$?
}

WORK_BOUND='^(a turn|the turns) worked'
status=0
for p in "${PLANTS[@]}"; do
  [ -n "${SETTING[$p]:-}" ] || { echo "FAIL: no plant named $p"; status=1; continue; }
  read -r exe row <<<"${SOAK[$p]}"
  failed=0
  for i in $(seq 1 "$RUNS"); do
    out="$DIR/$p-$i.out"
    soak "$BUILD" "$exe" "$row" "${SETTING[$p]}" "$out"
    if [ $RC -ne 0 ] && grep -q -E "$WORK_BOUND" "$out"; then
      failed=$((failed + 1))
      echo "$p run $i: failed: $(grep -E "$WORK_BOUND" "$out" | tr '\n' ' ')"
    else
      echo "$p run $i: not failed on a bound of the loop's work (status $RC)"
    fi
    grep '^\[soak\]' "$out" | sed "s/^/  /"
  done
  echo "$p: $failed of $RUNS runs failed on a bound of the loop's work"
  [ "$failed" -eq "$RUNS" ] || status=1
done

if [ -n "$PLAIN" ]; then
  for row in "test_spots HostilePeer.*" "test_rig HostileRadio.*"; do
    read -r exe filter <<<"$row"
    passed=0
    for i in $(seq 1 "$RUNS"); do
      out="$DIR/plain-$exe-$i.out"
      soak "$PLAIN" "$exe" "$filter" "" "$out"
      if [ $RC -eq 0 ]; then
        passed=$((passed + 1))
      else
        echo "plain $exe run $i: failed: $(grep -A3 'Failure' "$out" | tr '\n' ' ')"
      fi
      grep '^\[soak\]' "$out" | sed "s/^/plain $exe run $i: /"
    done
    echo "plain $filter: $passed of $RUNS runs passed"
    [ "$passed" -eq "$RUNS" ] || status=1
  done
fi
exit $status
