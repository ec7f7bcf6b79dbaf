#!/usr/bin/env bash
# A signal while the program starts ends it: SIGTERM, SIGINT and SIGHUP with
# the station window up and its call half retyped, with the UTC offset
# question up, with "Invalid Comm Settings." up at the radio's first test
# (and SIGTERM with the rig window up after it), and with the first "Unable
# to create directory." box up. Each time the program ends within 1 s with
# status 0, no box or window stays or follows, fdpref.dat, fdlog.dat and
# RigCntrl.txt are byte for byte as they were and no lock file is left. A
# start afterwards runs as usual; one whose folders cannot be made goes on
# from the last box to the station window by itself.
E2E_LIMIT=220
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

LOCK="$PROG/.fieldday.lock"
QUESTION="^Update the Local Time / UTC Offset\?$"
sums() { sha1sum "$PROG/fdpref.dat" "$PROG/fdlog.dat" "$PROG/RigCntrl.txt" 2>&1; }

# Sends signal $1 to the program and checks how it ended ($2 names the moment;
# $3, where given, the checksum of another copy's lock, which must stay).
signal_and_check() {
  local sig=$1 what=$2 before start took dog
  before=$(sums)
  # The program is this shell's child: wait returns the moment it ends, and
  # EPOCHREALTIME reads the clock without starting a process.
  start=${EPOCHREALTIME/./}
  kill -"$sig" "$FD_PID" || fail "($what, SIG$sig) the program was not there to signal"
  (sleep 5 && kill -KILL "$FD_PID" 2>/dev/null) &
  dog=$!
  wait "$FD_PID"
  FD_RC=$?
  took=$(((${EPOCHREALTIME/./} - start) / 1000))
  kill "$dog" 2>/dev/null
  FD_PID=""
  [ "$took" -le 1000 ] || fail "($what, SIG$sig) the program ended $took ms after the signal, not within 1 s"
  [ "$FD_RC" -eq 0 ] || fail "($what, SIG$sig) the program ended with status $FD_RC, not 0"
  [ "$(sums)" = "$before" ] || fail "($what, SIG$sig) fdpref.dat, fdlog.dat or RigCntrl.txt changed"
  if [ -n "${3:-}" ]; then
    [ "$(sha1sum <"$LOCK")" = "$3" ] || fail "($what, SIG$sig) the other copy's lock file changed"
  else
    [ ! -e "$LOCK" ] || fail "($what, SIG$sig) the lock file stayed"
  fi
  wait_for 5 window_hidden "." || no_other_window "^$"
  log "$what, SIG$sig: ended in $took ms with status 0, files unchanged, $([ -n "${3:-}" ] && echo "the other copy's lock as it was" || echo "no lock left")"
}

seed_prefs CW 20
printf '%s\r\n' '"K1ABC","2A","CT","2024/06/22","18:05:00","20","CW","AB","",""' >"$PROG/fdlog.dat"
start_wm

for sig in TERM INT HUP; do
  start_program
  wait_for 30 window_visible "$STATION" || fail "the station window did not appear"
  activate "$STATION"
  sleep 0.3
  # The call box has the focus: a call changed halfway.
  key End BackSpace BackSpace
  timeout 10 xdotool type --delay 80 "9X" || fail "xdotool type failed"
  sleep 0.3
  if [ "$sig" = TERM ]; then
    sleep 1  # painted
    screenshot station-window-half-typed "$(visible_id "$STATION")"  # by id: the root picture shows it black
  fi
  signal_and_check "$sig" "station window up"
done

# An offset of 5 against the UTC clock (TZ=UTC): the question comes first.
sed -i '4s/.*/5\r/' "$PROG/fdpref.dat"
for sig in TERM INT HUP; do
  start_program
  wait_for 30 window_visible "$QUESTION" || fail "the UTC offset question did not appear"
  signal_and_check "$sig" "UTC question up"
done

# The lock of a copy on another computer: "Log Already Open" asks whether to
# take the log over; a signal there leaves that lock as it was.
printf '4242\nfieldday\nfd-laptop\n0123456789abcdef0123456789abcdef\n\n' >"$LOCK"
foreign=$(sha1sum <"$LOCK")
start_program
wait_for 20 window_visible "^Log Already Open$" || fail "no \"Log Already Open\" question for another computer's lock"
signal_and_check TERM "\"Log Already Open\" up" "$foreign"
rm -f "$LOCK"

# The folder is as it was: the next start runs, with the log whole.
sed -i '4s/.*/0\r/' "$PROG/fdpref.dat"
start_program
confirm_station_and_focus_main
timeout 20 xdotool type --delay 120 "w2xyz3anli" || fail "xdotool type failed"
key Return
wait_for 15 log_has_lines 2 || fail "the start after the signals did not log its contact"
grep -q '"K1ABC"' "$PROG/fdlog.dat" || fail "the first contact is gone"
close_program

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
start_program "${NOHOME[@]}"
n=0
last=$(now_ms)
saw_logo=0
while :; do
  if window_visible "$DIRBOX"; then
    [ $n -lt 20 ] || fail "\"Unable to create directory.\" keeps coming back"
    key_in "$DIRBOX" Return
    n=$((n + 1))
    last=$(now_ms)
    wait_for 5 window_hidden "$DIRBOX" || sleep 0.2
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
log "PASS: signals end the start-up at the lock question, the station window, the UTC question, the radio's first test and the folder boxes"
exit 0
