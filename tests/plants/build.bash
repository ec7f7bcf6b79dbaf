# The plant scripts' shared step, sourced by each (no plant of its own, so
# `make plants` does not run it): builds the planted copy COPY in BUILD, only
# the targets named, logging to DIR/build.log; a copy that does not build
# ends the script.
build_planted() {
  local mapdata=()
  [ -d /usr/local/share/fieldday-mapdata ] && mapdata=(-DFIELDDAY_MAPDATA=/usr/local/share/fieldday-mapdata)
  { cmake -S "$COPY" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DFIELDDAY_TESTS=ON "${mapdata[@]}" &&
    cmake --build "$BUILD" -j "${FD_PLANT_JOBS:-2}" --target "$@"; } >"$DIR/build.log" 2>&1 ||
    { echo "FAIL: the planted copy did not build (see $DIR/build.log)"; tail -n 20 "$DIR/build.log"; exit 1; }
  echo "planted copy built in $BUILD"
}
