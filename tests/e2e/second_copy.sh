#!/usr/bin/env bash
# One copy of the program per program folder. A copy runs with one contact;
# a second start on its folder shows "The log in FOLDER is already open in
# another copy of the program (process PID)..." and, the box answered, ends
# with status 1: the private user's folders (the program folder, the
# documents folders) as they were, entry by entry and byte for byte. The same
# with the lock an hour old, as a start long after the first finds it. The
# first copy killed with SIGKILL, the next start runs and logs its contact
# after the first copy's.
# Then locks that no copy on this computer holds: one naming another
# computer, an empty one and one of garbage. Enter (No, the default) ends
# the start with status 1 and every file as it was; Yes takes the log over:
# the log opens whole and the lock names this computer and the new copy. In a
# folder mounted read-only (a private mount namespace) Yes cannot remove the
# lock: "could not be removed", status 1, every file as it was. Where no
# private mount namespace can be had, the rest runs and the scenario exits 77
# (ctest reports it skipped: the read-only case was not tried).
E2E_LIMIT=210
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
log "the lock of a killed copy taken over by the next start"

# (The boxes' texts are in the screenshots; the unit tests check them.)
declare -A LOCKS=(
  [another-computer]=$'4242\nfieldday\nfd-laptop\n0123456789abcdef0123456789abcdef\n\n'
  [empty]=''
  [garbage]=$'\x01\x02 not a lock\n'
)
for variant in another-computer empty garbage; do
  printf '%s' "${LOCKS[$variant]}" >"$LOCK"
  before=$(folders_state)
  start_program
  wait_for 20 window_shown "$BOX" || fail "($variant) no \"Log Already Open\" box"
  no_other_window "^Log Already Open$"
  [ "$variant" = garbage ] || screenshot "foreign-lock-$variant"
  key_in "$BOX" Return  # No is the default
  wait_program_end
  [ "$FD_RC" -eq 1 ] || fail "($variant) No ended with status $FD_RC, not 1"
  [ "$(folders_state)" = "$before" ] || fail "($variant) No changed files:
$(diff <(echo "$before") <(folders_state))"
  log "($variant) Enter answered No: status 1, no file touched"
done

# Yes: the log is taken over whole, the lock names this computer and copy.
printf '%s' "${LOCKS[another-computer]}" >"$LOCK"
log_before=$(sha1sum <"$PROG/fdlog.dat")
start_program
wait_for 20 window_shown "$BOX" || fail "(take over) no \"Log Already Open\" box"
key_in "$BOX" alt+y
confirm_station_and_focus_main
[ "$(sed -n 1p "$LOCK")" = "$FD_PID" ] || fail "the lock taken over does not name the new copy (pid $FD_PID): $(head -c 200 "$LOCK")"
[ "$(sed -n 3p "$LOCK")" = "$(hostname)" ] || fail "the lock taken over does not name this computer: $(head -c 200 "$LOCK")"
[ "$(sha1sum <"$PROG/fdlog.dat")" = "$log_before" ] || fail "taking the log over changed fdlog.dat"
timeout 20 xdotool type --delay 120 "n0ax1emn" || fail "xdotool type failed"
key Return
wait_for 15 log_has_lines 3 || fail "the copy that took the log over did not log its contact"
[ "$(head -n 2 "$PROG/fdlog.dat" | sha1sum)" = "$log_before" ] || fail "the earlier contacts changed"
close_program
[ ! -e "$LOCK" ] || fail "the lock file stayed after the program ended"
log "Yes took the log over: lock names $(hostname), the log whole, a contact added"

# Yes in a folder mounted read-only: the lock cannot be removed.
if unshare -m bash -c 'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0"' "$PROG" 2>/dev/null; then
  printf '%s' "${LOCKS[another-computer]}" >"$LOCK"
  before=$(folders_state)
  (exec unshare -m bash -c 'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" && cd "$0" && exec ./fieldday' \
    "$PROG") >>"$SCRATCH/fieldday.log" 2>&1 &
  FD_PID=$!
  wait_for 20 window_shown "$BOX" || fail "(read-only) no \"Log Already Open\" box"
  question=$(window_id "$BOX")
  key_in "$BOX" alt+y
  other_box() { [ -n "$(window_id "$BOX")" ] && [ "$(window_id "$BOX")" != "$question" ]; }
  wait_for 10 other_box || fail "(read-only) no second box after Yes"
  sleep 0.5
  screenshot read-only-could-not-remove
  key_in "$BOX" Return
  wait_program_end
  [ "$FD_RC" -eq 1 ] || fail "(read-only) the start ended with status $FD_RC, not 1"
  [ "$(folders_state)" = "$before" ] || fail "(read-only) files changed:
$(diff <(echo "$before") <(folders_state))"
  log "read-only folder: Yes gave the second box, status 1, no file touched"
else
  log "SKIP: the rest passed, but the read-only folder was not tried: no private mount namespace here"
  exit 77
fi
log "PASS: one copy per folder; a lock no copy here holds taken over only on Yes"
exit 0
