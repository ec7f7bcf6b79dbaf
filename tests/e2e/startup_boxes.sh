#!/usr/bin/env bash
# A signal while the program starts ends it, at the boxes and windows of the
# start-up that come with a fault: SIGTERM, SIGINT and SIGHUP with
# "Invalid Comm Settings." up at the radio's first test (its adapter
# unplugged) and SIGTERM with the rig window up after it; the same three
# with the first "Unable to create directory." box up (no documents folder
# can be made). Each time the program ends within 1 s with status 0, no box
# or window stays or follows, fdpref.dat, fdlog.dat and RigCntrl.txt are
# byte for byte as they were and no lock file is left. Without a signal, the
# folder boxes answered with Enter, the logo comes and goes by itself and
# the station window follows the last box.
E2E_LIMIT=180
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

seed_prefs CW 20
printf '%s\r\n' '"K1ABC","2A","CT","2024/06/22","18:05:00","20","CW","AB","",""' >"$PROG/fdlog.dat"
start_wm

# The radio's first test: a Kenwood on port 1, whose adapter is unplugged
# (ports/com1 names a device that is not there).
BOX="^Invalid Comm Settings\.$"
RIG="^ Rig Interface Setup$"
seed_prefs CW 20 Kenwood
printf '%s\r\n' '"4800 "' '"N"' '"8"' '"2"' '"MD;"' '"FA;"' '"4800,N,8,2"' 1 '"N"' '"F"' '"Kenwood"' 0 1 1 \
  >"$PROG/RigCntrl.txt"
ln -s "$WORK/no-radio" "$PROG/ports/com1"
for sig in TERM INT HUP; do
  start_program
  confirm_station
  wait_for 20 window_visible "$BOX" || fail "no \"Invalid Comm Settings.\" box at the radio's first test"
  [ "$sig" = TERM ] && { sleep 1; screenshot invalid-comm-settings "$(visible_id "$BOX")"; }
  signal_and_check "$sig" "\"Invalid Comm Settings.\" up"
done
start_program
confirm_station
key_in "$BOX" Return
wait_for 20 window_visible "$RIG" || fail "the rig window did not come after \"Invalid Comm Settings.\""
sleep 1
screenshot rig-window-at-start "$(visible_id "$RIG")"
signal_and_check TERM "rig window up at start-up"
rm -f "$PROG/ports/com1" "$PROG/RigCntrl.txt"
seed_prefs CW 20

# No documents folder can be made: the home and APPDATA folders lie under a
# plain file. Each folder the start-up looks for says "Unable to create
# directory.".
DIRBOX="^Unable to create directory\.$"
: >"$WORK/plain-file"
NOHOME=(HOME="$WORK/plain-file/home" USERPROFILE="$WORK/plain-file/home" APPDATA="$WORK/plain-file/appdata")
for sig in TERM INT HUP; do
  start_program "${NOHOME[@]}"
  wait_for 30 window_visible "$DIRBOX" || fail "no \"Unable to create directory.\" box"
  [ "$sig" = TERM ] && { sleep 1; screenshot unable-to-create-directory "$(visible_id "$DIRBOX")"; }
  signal_and_check "$sig" "first \"Unable to create directory.\" up"
done

# Without a signal, each box answered with Enter: the logo comes and goes by
# itself, and the station window follows the last box within 5 s, no click.
box_gone() { ! timeout 5 xdotool search --onlyvisible --name "$DIRBOX" 2>/dev/null | grep -qx "$1"; }
start_program "${NOHOME[@]}"
n=0
last=$(now_ms)
saw_logo=0
while :; do
  box=$(visible_id "$DIRBOX")
  if [ -n "$box" ]; then
    [ $n -lt 20 ] || fail "\"Unable to create directory.\" keeps coming back"
    timeout 10 xdotool windowactivate --sync "$box" >/dev/null 2>&1 && key Return
    n=$((n + 1))
    last=$(now_ms)
    # The next box may follow at once, under the same title.
    wait_for 5 box_gone "$box"
    continue
  fi
  window_visible "^Varik Software$" && saw_logo=1
  window_visible "$STATION" && break
  [ $n -gt 0 ] && [ $(($(now_ms) - last)) -gt 5000 ] &&
    fail "no station window within 5 s of the last of $n \"Unable to create directory.\" boxes (logo seen: $saw_logo)"
  [ $n -eq 0 ] && [ $(($(now_ms) - last)) -gt 30000 ] && fail "no \"Unable to create directory.\" box came"
  sleep 0.1
done
took=$(($(now_ms) - last))
[ $n -ge 2 ] || fail "only $n \"Unable to create directory.\" boxes"
log "answered $n \"Unable to create directory.\" boxes; the station window came $took ms after the last (logo seen: $saw_logo)"
sleep 1
screenshot station-after-directory-boxes "$(visible_id "$STATION")"
confirm_station
focus_main
close_program
log "PASS: signals end the start-up at the radio's first test, its rig window and the folder boxes"
exit 0
