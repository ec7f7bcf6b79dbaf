#!/usr/bin/env bash
# One copy of the program per program folder. A copy runs with one contact;
# a second start on its folder shows "The log is already open in another copy
# of the program." and, the box answered, ends with status 1: the private
# user's folders (the program folder, the documents folders) as they were,
# entry by entry and byte for byte. The same with the lock an hour old, as a
# start long after the first finds it. The first copy killed with SIGKILL,
# the next start runs and logs its contact after the first copy's.
E2E_LIMIT=90
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

BOX="^Log Already Open$"
LOCK="$PROG/.fieldday.lock"
# Every entry of the private user's folders with its kind, size, last change
# and, for a file, its checksum.
folders_state() {
  (cd "$WORK" && find . -printf '%p %y %s %T@\n' | sort && find . -type f -exec sha1sum {} + | sort)
}

seed_prefs CW 20
: >"$PROG/fdlog.dat"
start_wm
start_program
confirm_station_and_focus_main
FIRST=$FD_PID
started_peer "$FIRST"
timeout 20 xdotool type --delay 120 "k1abc2act" || fail "xdotool type failed"
key Return
wait_for 15 log_has_lines 1 || fail "the first copy's contact did not reach fdlog.dat"
[ -f "$LOCK" ] || fail "the running copy holds no $LOCK"
SHOW_ON_FAILURE="$LOCK"
log "first copy (pid $FIRST) runs with one contact"

for age in now "1 hour ago"; do
  [ "$age" = now ] || touch -d "$age" "$LOCK"
  before=$(folders_state)
  start_program
  wait_for 20 window_shown "$BOX" || fail "($age) the second start showed no \"Log Already Open\" box"
  no_other_window "^($MAIN|Log Already Open)"
  [ "$age" = now ] && screenshot second-copy-refused
  key_in "$BOX" Return
  wait_program_end
  [ "$FD_RC" -eq 1 ] || fail "($age) the refused start ended with status $FD_RC, not 1"
  [ "$(folders_state)" = "$before" ] || fail "($age) the refused start changed files:
$(diff <(echo "$before") <(folders_state))"
  kill -0 "$FIRST" 2>/dev/null || fail "($age) the first copy ended"
  log "lock taken $age: the second start refused with status 1, no file touched"
done

kill -KILL "$FIRST"
timeout 10 tail --pid="$FIRST" -f /dev/null || fail "the first copy did not end on SIGKILL"
[ -f "$LOCK" ] || fail "the killed copy left no lock file: no take-over to show"
start_program
confirm_station_and_focus_main
timeout 20 xdotool type --delay 120 "w2xyz3anli" || fail "xdotool type failed"
key Return
wait_for 15 log_has_lines 2 || fail "the start after the kill did not log its contact"
close_program
[ ! -e "$LOCK" ] || fail "the lock file stayed after the program ended"
log "PASS: one copy per folder; the lock of a killed copy taken over by the next start"
exit 0
