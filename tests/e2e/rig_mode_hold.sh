#!/usr/bin/env bash
# The operator's DIG against a radio that reads no digital mode, under a real
# X server: a socat pair linked as ports/com1 with the radio simulator as a
# Kenwood on 14.080 MHz USB, followed by "Mode by: Rig". Mode > DIG holds
# through the polls; a contact there and one with the radio in its RTTY
# setting at 14.085 are logged as DIG; the radio turned to CW makes the next
# contact CW. Then "Mode by: Frequency" (chosen in the rig window) at 14.080,
# which reads CW: DIG holds and is logged, and a tune to 14.250 from the tune
# window gives PH for the next contact.
#
# Usage: rig_mode_hold.sh PROGRAM_DIR SCRATCH_DIR RADIOSIM
E2E_LIMIT=200
source "$(dirname "$0")/lib.sh"

# Types KEYS into the call box and Enter; the log's line N must then match
# PATTERN (a glob). WHAT names the contact in a failure.
log_contact() {
  timeout 10 xdotool windowactivate --sync "$MID"
  timeout 20 xdotool type --delay 120 "$1"
  key Return
  wait_for 15 log_has_lines "$2" || fail "$4 did not reach fdlog.dat"
  local line
  line=$(sed -n "$2p" "$PROG/fdlog.dat")
  [[ "$line" == $3 ]] || fail "unexpected $4: $line"
}
e2e_begin "$@"
RADIOSIM=${PEERS[0]:?radiosim program}
SHOW_ON_FAILURE="$SCRATCH/radiosim.log"
pref_is() { [ "$(sed -n "${1}p" "$PROG/fdpref.dat" | tr -d '\r')" = "$2" ]; }
mode_now() { sed -n 5p "$PROG/fdpref.dat" | tr -d '\r'; }

KNOBS="$WORK/knobs"
# Turns the simulated radio's knobs ("freq HZ", "mode NAME") and waits until
# it has taken them.
turn() {
  printf '%s\n' "$@" >"$KNOBS.new" && mv "$KNOBS.new" "$KNOBS"
  wait_for 5 test ! -e "$KNOBS" || fail "the radio did not take: $*"
}
# Mode > DIG(ital) from the main window's menu; it must hold through ten polls.
choose_dig() {
  timeout 10 xdotool windowactivate --sync "$MID"
  key alt+m
  sleep 0.3
  key d
  wait_for 5 pref_is 5 '"DIG"' || fail "Mode > DIG did not set DIG: $(mode_now)"
  sleep 1
  pref_is 5 '"DIG"' || fail "a poll turned the operator's DIG into $(mode_now)"
}

# Kenwood on port 1 at 100 ms polling, "Mode by: Rig".
seed_prefs PH 40 Kenwood
printf '%s\r\n' '"N0AX","1E","MN","2024/06/22","18:06:00","40","PH","AB","",""' >"$PROG/fdlog.dat"
printf '%s\r\n' '"4800 "' '"N"' '"8"' '"2"' '"MD;"' '"FA;"' '"4800,N,8,2"' 1 '"N"' '"F"' '"Kenwood"' 0 1 1 \
  >"$PROG/RigCntrl.txt"
serial_pair 1 "$WORK/radio"
"$RADIOSIM" --family Kenwood --device "$WORK/radio" --freq 14080000 --mode USB --log "$SCRATCH/kenwood.log" \
  --control "$KNOBS" >>"$SCRATCH/radiosim.log" 2>&1 &
started_peer $!
start_wm
start_program
confirm_station_and_focus_main
wait_for 15 pref_is 6 '"20"' || fail "the band did not follow the radio"
wait_for 5 pref_is 5 '"PH"' || fail "the mode did not follow the radio: $(mode_now)"
choose_dig
screenshot dig-held
log "Mode by Rig, 14.080 USB: Mode > DIG holds through the polls"
log_contact k5dig1act 2 '"K5DIG","1A","CT",*,"20","DIG","AB","14.080",*' "the contact on USB"
turn "freq 14085000" "mode RTTY"
sleep 1
pref_is 5 '"DIG"' || fail "the radio's RTTY setting turned DIG into $(mode_now)"
log_contact k6dig2act 3 '"K6DIG","2A","CT",*,"20","DIG","AB","14.085",*' "the contact in the RTTY setting"
log "both contacts logged as DIG: the second at 14.085 in the radio's RTTY setting"
turn "mode CW"
wait_for 5 pref_is 5 '"CW"' || fail "the radio turned to CW left $(mode_now)"
log_contact k7cw3act 4 '"K7CW","3A","CT",*,"20","CW","AB","14.085",*' "the contact after the radio turned to CW"
log "the radio to CW: the next contact is CW"

# Mode by: Frequency, chosen in the rig window (the option's place in twips).
RIG=" Rig Interface Setup"
turn "freq 14080000" "mode USB"
key ctrl+r
wait_for 10 window_visible "$RIG" || fail "Ctrl+R did not show the rig window"
RIGID=$(visible_id "$RIG")
timeout 10 xdotool windowactivate --sync "$RIGID" || fail "cannot activate the rig window"
click_twips "$RIGID" 2700 3010
sleep 0.5
screenshot rig-mode-by-frequency "$RIGID"
key alt+d
wait_for 10 window_hidden "$RIG" || fail "Done did not hide the rig window"
wait_for 5 pref_is 5 '"CW"' || fail "by frequency 14.080 did not read CW: $(mode_now)"
choose_dig
log "Mode by Frequency, 14.080: Mode > DIG holds through the polls"
log_contact k8dig4act 5 '"K8DIG","4A","CT",*,"20","DIG","AB","14.080",*' "the contact by frequency"
TUNE="Change Frequency and Mode"
timeout 10 xdotool windowactivate --sync "$MID"
key ctrl+g
wait_for 10 window_visible "$TUNE" || fail "Ctrl+G did not show the tune window"
timeout 10 xdotool windowactivate --sync "$(visible_id "$TUNE")" || fail "cannot activate the tune window"
sleep 0.5
key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
timeout 10 xdotool type --delay 60 14.25 || fail "xdotool type failed"
key Return
wait_for 5 pref_is 5 '"PH"' || fail "after the tune to 14.250 the mode is $(mode_now)"
key alt+d
wait_for 10 window_hidden "$TUNE" || fail "Done did not close the tune window"
log_contact k9ph5act 6 '"K9PH","5A","CT",*,"20","PH","AB","14.250",*' "the contact after the tune"
screenshot tuned-to-phone
log "a tune to 14.250 from the tune window: PH"
close_program
log "PASS"
exit 0
