#!/usr/bin/env bash
# The CW keyer through the real windows: Options > Transmit > CW Setup, F1 to
# F3 messages, serial port 1 (ports/com1 -> a socat pseudo-terminal), RTS,
# 25 WPM; Done writes cw.txt. Then in mode CW, F1 keys the message on RTS; Esc
# stops after the current character; a call alone and F2 "TU !": the save
# step's refusal stays on the status line; the pair ended: the loss told, a
# contact typed and F2 "TU !" enters it and keys nothing; the pair made again
# and ended in the middle of F3 "TU TU TU !": the same; SIGTERM while keying
# ends the program with RTS off. A preload shim answers and logs the
# modem-line calls with monotonic stamps.
#
# Usage: cw_keyer.sh PROGRAM_DIR SCRATCH_DIR SHIM_LIBRARY
E2E_LIMIT=160
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
SHIM=${PEERS[0]:?shim library}

MODEM="$SCRATCH/modem.log"
SHOW_ON_FAILURE="$MODEM"
# The RTS record as elements: "." and "-", " " between characters, " / " between words.
rts_text() {
  awk -v unit="$1" '
    $3 != 4 && $3 != 6 { next }
    { on = ($2 == "BIS") ? 1 : 0; if (started && on == state) next
      if (started) { d = ($1 - t) / 1e6 / unit
        if (state) out = out (d < 2 ? "." : "-")
        else if (d >= 5) out = out " / "
        else if (d >= 2) out = out " " }
      if (on) started = 1
      state = on; t = $1 }
    END { print out }' "$MODEM"
}

seed_prefs CW 20
: >"$PROG/fdlog.dat"

# The serial port: ports/com1 is one end of a socat pair.
serial_pair 1 "$SCRATCH/far"

start_wm
start_program FD_MODEM_LOG="$MODEM" LD_PRELOAD="$SHIM"
confirm_station_and_focus_main
open_cw_setup
click_twips "$CID" 2000 260     # F1 box
timeout 20 xdotool type --delay 50 "cq de w1aw" || fail "typing F1"
click_twips "$CID" 2000 590     # F2 box
timeout 20 xdotool type --delay 50 "tu !" || fail "typing F2"
click_twips "$CID" 2000 920     # F3 box
timeout 20 xdotool type --delay 50 "tu tu tu !" || fail "typing F3"
click_twips "$CID" 6000 260     # Serial
key End BackSpace BackSpace BackSpace BackSpace
timeout 5 xdotool type "1"
click_twips "$CID" 6000 680     # WPM: leaving Serial opens the port
key End BackSpace BackSpace BackSpace BackSpace
timeout 5 xdotool type "25"
click_twips "$CID" 5300 2560    # RTS
sleep 0.3
click_twips "$CID" 8390 4660    # Done
wait_for 10 test -f "$PROG/cw.txt" || fail "Done did not write cw.txt"
EXPECT=$(printf '%s\r\n' '"CQ DE W1AW"' '"TU !"' '"TU TU TU !"' '""' '""' '""' '""' '""' '""' '"1"' '"25"' '""' '""' '"0"' 1 '"&H378"' 1 '"0"')
[ "$(cat "$PROG/cw.txt")" = "$EXPECT" ] || fail "cw.txt: $(od -c "$PROG/cw.txt" | head)"
log "cw.txt written"

# Both lines cleared right after the port opened.
wait_for 5 test -s "$MODEM" || fail "no modem-line calls logged"
[ "$(head -n 2 "$MODEM" | awk '{print $2 $3}' | tr '\n' ' ')" = "BIC2 BIC4 " ] ||
  fail "the lines were not cleared at open: $(head -n 3 "$MODEM")"
log "DTR and RTS cleared at open"

# ---- F1 in mode CW ----
timeout 10 xdotool windowactivate --sync "$MID" || fail "cannot activate the main window"
sleep 0.3
WANT="-.-. --.- / -.. . / .-- .---- .- .--"
# The gaps are where events run: on a loaded machine one may grow by a unit
# or two, so the elements are compared in order and the gaps only logged.
elements() { echo "$1" | tr -d ' /'; }
# GOT's elements against WANT's (against as many of them as GOT has with
# "prefix"): "same"; "stretched" where they differ only by a dot read as a
# dash, which a key-up held back by the machine makes (a dot is 48 ms, a
# dash from 96 ms); else "differs".
compare_elements() {
  awk -v got="$(elements "$1")" -v want="$(elements "$2")" -v prefix="${3:-}" 'BEGIN {
    if (prefix != "") want = substr(want, 1, length(got))
    if (got == want) { print "same"; exit }
    if (length(got) != length(want)) { print "differs"; exit }
    for (i = 1; i <= length(got); i++) {
      g = substr(got, i, 1); w = substr(want, i, 1)
      if (g != w && !(w == "." && g == "-")) { print "differs"; exit }
    }
    print "stretched" }'
}
# Clears the record, runs ACTION and sets GOT to what RTS keyed; again, at
# most five times in all, while it differs from WANT (as many elements of
# it as were keyed, with "prefix") only by a stretched dot. A wrong element
# fails at once with WHAT.
key_and_compare() {
  local action=$1 mode=$2 what=$3 tries=0
  while :; do
    tries=$((tries + 1))
    : >"$MODEM"
    $action
    GOT=$(rts_text 48)
    case "$(compare_elements "$GOT" "$WANT" "$mode")" in
      same) return 0 ;;
      stretched) [ "$tries" -lt 5 ] || fail "$what ('$GOT'; '$WANT' sent), five times"
                 log "a dot stretched to a dash ('$GOT'): keyed again" ;;
      *) fail "$what ('$GOT'; '$WANT' sent)" ;;
    esac
  done
}
f1_whole() {
  key F1
  # "CQ DE W1AW" at 25 WPM is 150 units of 48 ms: about 7 s.
  wait_for 20 bash -c "[ \$(wc -l <'$MODEM') -gt 100 ] && sleep 1.5 && [ \$(( \$(date +%s) - \$(stat -c %Y '$MODEM') )) -ge 1 ]" ||
    fail "the message was not keyed"
}
key_and_compare f1_whole "" "RTS decodes to another message"
log "F1 keyed on RTS: $GOT"

# ---- Esc stops after the current character ----
f1_then_esc() {
  key F1
  sleep 1
  key Escape
  sleep 2
}
key_and_compare f1_then_esc prefix "Esc: what was keyed is not a start of the message"
[ -n "$(elements "$GOT")" ] || fail "Esc: nothing was keyed in the second before it"
[ "$(elements "$GOT" | wc -c)" -lt "$(elements "$WANT" | wc -c)" ] || fail "Esc did not stop the message"
# The last line change is a key-up: Esc ended the character whole.
[ "$(awk '$3 == 4 {l = $2} END {print l}' "$MODEM")" = "BIC" ] || fail "RTS left on after Esc"
log "Esc stopped after: $GOT"

# Key-down calls on RTS, and the elements keyed, in the record so far.
rts_downs() { awk '$2 == "BIS" && $3 == 4' "$MODEM" | wc -l; }
rts_elements() { rts_text 48 | tr -cd '.-' | wc -c; }

# ---- A call alone, F2 "TU !": refused, and the refusal stays ----
sleep 1
: >"$MODEM"
timeout 10 xdotool type --delay 120 "k9zz" || fail "typing the call"
key F2
sleep 2.5
[ "$(rts_downs)" -gt 0 ] || fail "F2 keyed nothing"
[ ! -s "$PROG/fdlog.dat" ] || fail "a contact without class and section was stored: $(cat "$PROG/fdlog.dat")"
screenshot cw-refused "$MID"
log "F2 with a call alone: keyed, nothing stored (the refusal: cw-refused.xwd)"
timeout 10 xdotool type --delay 120 "2act" || fail "typing class and section"
key Return
wait_for 10 log_has_lines 1 || fail "the contact was not stored after the refusal"

# ---- The pair ended: F2 "TU !" enters the contact and keys nothing ----
kill "$SOCAT_PID"
wait_for 10 test ! -e "$PROG/ports/com1" || fail "socat left ports/com1"
sleep 1
screenshot cw-port-lost "$MID"
: >"$MODEM"
timeout 10 xdotool type --delay 120 "k1abc2act" || fail "typing a contact"
key F2
wait_for 10 log_has_lines 2 || fail "F2 \"TU !\" with the pair ended did not store the contact"
grep -q '^"K1ABC","2A","CT"' "$PROG/fdlog.dat" || fail "fdlog.dat: $(cat "$PROG/fdlog.dat")"
sleep 1
[ ! -s "$MODEM" ] || fail "modem-line calls with the pair ended: $(head -n 3 "$MODEM")"
TTYS=$(ls -l "/proc/$FD_PID/fd" 2>/dev/null | grep -c '/dev/ttyS')
[ "$TTYS" = 0 ] || fail "the program holds a /dev/ttyS* device: $(ls -l "/proc/$FD_PID/fd" | grep /dev/ttyS)"
window_hidden "Invalid port" || fail "a box came up with the pair ended"
screenshot cw-port-lost-f2 "$MID"
log "the pair ended, F2 \"TU !\": the contact stored, nothing keyed or opened"

# ---- Made again, ended in the middle of F3 "TU TU TU !" ----
serial_pair 1 "$SCRATCH/far"
timeout 10 xdotool type --delay 120 "w2xyz1dct" || fail "typing a contact"
: >"$MODEM"
key F3
wait_for 10 bash -c "[ \$(awk '\$2 == \"BIS\" && \$3 == 4' '$MODEM' | wc -l) -ge 3 ]" || fail "F3 keyed nothing"
kill "$SOCAT_PID"
wait_for 10 test ! -e "$PROG/ports/com1" || fail "socat left ports/com1"
sleep 1
CUT=$(rts_downs)
wait_for 10 log_has_lines 3 || fail "F3 cut by the pair's end did not store the contact"
grep -q '^"W2XYZ","1D","CT"' "$PROG/fdlog.dat" || fail "fdlog.dat: $(cat "$PROG/fdlog.dat")"
sleep 2
[ "$(rts_downs)" = "$CUT" ] || fail "keyed after the pair ended: $(tail -n 3 "$MODEM")"
# "TU TU TU" is 12 elements: the message was cut.
CUT=$(rts_elements)
[ "$CUT" -lt 12 ] || fail "the whole message was keyed ($CUT elements)"
screenshot cw-port-lost-f3 "$MID"
log "the pair ended during F3: the contact stored after $CUT elements, nothing keyed since"

# ---- SIGTERM while keying: the program ends with RTS off ----
serial_pair 1 "$SCRATCH/far"
# (The menu's "&Exit" could not be driven from xdotool here: neither Alt+F
# nor a click on the menu bar ends the program, with or without the keyer.)
: >"$MODEM"
key F1
sleep 1
kill -TERM "$FD_PID"
wait_program_end
LAST=$(awk '$3 == 4 || $3 == 6 {l = $2} END {print l}' "$MODEM")
[ "$LAST" = "BIC" ] || fail "RTS was left on at the end"
log "PASS: CW setup, cw.txt, RTS keying, Esc, a refusal kept, a \"!\" with the pair ended, SIGTERM while keying"
exit 0
