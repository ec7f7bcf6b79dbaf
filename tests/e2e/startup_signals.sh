#!/usr/bin/env bash
# A signal while the program starts ends it: SIGTERM, SIGINT and SIGHUP with
# the station window up and its call half retyped, and with the UTC offset
# question up. Each time the program ends within 1 s with status 0, no box or
# window stays, fdpref.dat and fdlog.dat are byte for byte as they were and
# no lock file is left. A start afterwards runs as usual.
E2E_LIMIT=180
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

LOCK="$PROG/.fieldday.lock"
QUESTION="^Update the Local Time / UTC Offset\?$"
sums() { sha1sum "$PROG/fdpref.dat" "$PROG/fdlog.dat"; }

# Sends signal $1 to the program and checks how it ended ($2 names the moment).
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
  [ "$(sums)" = "$before" ] || fail "($what, SIG$sig) fdpref.dat or fdlog.dat changed"
  [ ! -e "$LOCK" ] || fail "($what, SIG$sig) the lock file stayed"
  wait_for 5 window_hidden "." || no_other_window "^$"
  log "$what, SIG$sig: ended in $took ms with status 0, files unchanged, no lock left"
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

# The folder is as it was: the next start runs, with the log whole.
sed -i '4s/.*/0\r/' "$PROG/fdpref.dat"
start_program
confirm_station_and_focus_main
timeout 20 xdotool type --delay 120 "w2xyz3anli" || fail "xdotool type failed"
key Return
wait_for 15 log_has_lines 2 || fail "the start after the signals did not log its contact"
grep -q '"K1ABC"' "$PROG/fdlog.dat" || fail "the first contact is gone"
close_program
log "PASS: signals end the start-up at the station window and the UTC question"
exit 0
