#!/usr/bin/env bash
# A signal while the program starts ends it: SIGTERM, SIGINT and SIGHUP with
# the station window up and its call half retyped, and with the UTC offset
# question up; SIGTERM with the "Log Already Open" question up. Each time the
# program ends within 1 s with status 0, no box or window stays,
# fdpref.dat and fdlog.dat are byte for byte as they were and no lock file
# is left (another computer's lock stays as it was). A start afterwards runs
# as usual. (The radio's first test and the folder boxes: startup_boxes.sh.)
E2E_LIMIT=180
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

LOCK="$PROG/$LOCK_NAME"
QUESTION="^Update the Local Time / UTC Offset\?$"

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

log "PASS: signals end the start-up at the lock question, the station window and the UTC question"
exit 0
