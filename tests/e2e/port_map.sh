#!/usr/bin/env bash
# The port map with set-up entries: ports/com2 links a device, ports/com1 is
# absent (its adapter unplugged at start), and the CW key line is serial
# port 1 on RTS. F1 in mode CW opens nothing: no /dev/ttyS* is ever held and
# the keyer says its port is invalid, as for a missing device. Then, with no
# ports/ folder at all, the map stays as before: port 1 is /dev/ttyS0.
# The program runs in a private mount namespace where /dev/ttyS0 is a decoy
# (one end of a socat pseudo-terminal pair bound over it), so no test ever
# opens the computer's own port; the decoy's device is looked for among the
# program's open files.
E2E_LIMIT=180
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

# Where it cannot run, it says why and exits 77: ctest reports it skipped.
unshare -m true 2>/dev/null || { log "SKIP: no private mount namespace here (needs root)"; exit 77; }
[ -e /dev/ttyS0 ] || { log "SKIP: no /dev/ttyS0 to put a decoy over"; exit 77; }

seed_prefs CW 20
: >"$PROG/fdlog.dat"
# CW settings: F1 "CQ FD", serial port 1, 25 WPM, RTS.
printf '%s\r\n' '"CQ FD"' '""' '""' '""' '""' '""' '""' '""' '""' '"1"' '"25"' '""' '""' '"0"' 1 '"&H378"' 1 '"0"' \
  >"$PROG/cw.txt"
ln -s /dev/null "$PROG/ports/com2"

socat pty,raw,echo=0,link="$SHORT/decoy" pty,raw,echo=0,link="$SHORT/decoyfar" 2>>"$SCRATCH/socat.log" &
started_peer $!
wait_for 10 test -e "$SHORT/decoy" || fail "socat made no decoy"
DECOY=$(readlink -f "$SHORT/decoy")

# Starts the program in its folder inside a private mount namespace with the
# decoy over /dev/ttyS0.
start_with_decoy() {
  (exec unshare -m bash -c 'mount --bind "$1" /dev/ttyS0 && cd "$2" && exec ./fieldday' _ "$DECOY" "$PROG") \
    >>"$SCRATCH/fieldday.log" 2>&1 &
  FD_PID=$!
}
# The program's open serial devices: the computer's own ports and the decoy.
held_ports() { ls -l "/proc/$FD_PID/fd" 2>/dev/null | grep -oE "/dev/ttyS[0-9]+|$DECOY" | sort -u; }
# Presses F1 in the main window and watches the program's open files for 3 s,
# answering the boxes that come; HELD is every serial device seen open,
# BOXES how many "Invalid port." boxes were answered.
f1_and_watch() {
  local start
  HELD=""
  BOXES=0
  focus_main
  key F1
  start=$(now_ms)
  while [ $(($(now_ms) - start)) -lt 3000 ]; do
    HELD+="$(held_ports)"$'\n'
    if window_visible "^Invalid port\.$"; then
      key_in "^Invalid port\.$" Return
      BOXES=$((BOXES + 1))
    fi
    sleep 0.1
  done
  HELD=$(echo "$HELD" | grep . | sort -u | tr '\n' ' ')
}
end_program() {
  kill -TERM "$FD_PID"
  wait_program_end
}

start_wm
start_with_decoy
confirm_station_and_focus_main
f1_and_watch
[ -z "$HELD" ] || fail "with ports/com2 set up, port 1 opened $HELD"
[ "$BOXES" -gt 0 ] || fail "with ports/com2 set up, F1 on the missing port 1 said nothing"
end_program
log "ports/com2 set up, ports/com1 absent: F1 on port 1 opened no /dev/ttyS* (nor the decoy over /dev/ttyS0); $BOXES \"Invalid port.\" box(es)"

rm -rf "$PROG/ports"
start_with_decoy
confirm_station_and_focus_main
f1_and_watch
[ -n "$HELD" ] || fail "with no ports/ folder port 1 opened nothing: the decoy over /dev/ttyS0 should have been held"
end_program
log "no ports/ folder: port 1 is /dev/ttyS0 as before (held: $HELD)"
log "PASS: beside set-up entries a port without one is a missing port; without ports/ the map is as before"
exit 0
