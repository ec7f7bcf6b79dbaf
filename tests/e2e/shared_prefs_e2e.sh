#!/usr/bin/env bash
# The shared preferences file beside another program that writes it too: it
# starts with a line of ours whose closing tag is missing, followed on that
# line by another program's element; while the program runs, that program
# appends an element. "Write Summary File" keeps both, sets our five
# elements, and closes our unclosed value before the other element. Then a
# FIFO stands in place of the file (as root no permission keeps us from
# reading a plain file): the next "Write Summary File" does not hang on it,
# leaves it a FIFO, and says so in "Unable to write file." (screenshot).
#
# Usage: shared_prefs_e2e.sh PROGRAM_DIR SCRATCH_DIR
E2E_LIMIT=150
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
seed_prefs PH 20
: >"$PROG/fdlog.dat"
start_wm
type_text() { timeout 10 xdotool type --clearmodifiers --delay 40 "$1" || fail "xdotool type failed"; }

SHARED="$HOME/Documents/Varik Software/Shared"
XML="$SHARED/SharedUserPreferences.xml"
DECL='<?xml version="1.0" encoding="UTF-8" ?>'
mkdir -p "$SHARED"
printf '%s\r\n' "$DECL" '<OWN_EMAIL>old<OTHER_PROG>keep</OTHER_PROG>' '<THEIRS>1</THEIRS>' >"$XML"
start_program
confirm_station_and_focus_main

SUMMARY="Field Day Summary Sheet Information"
# File, "Write Summary Sheet"; the club box typed; "Write Summary File" and
# the file dialog's proposal taken.
write_summary() {
  rm -f "$HOME/Documents/Varik Software/Field Day/W1AW.sum"
  key_in "$MAIN" alt+f
  sleep 0.5
  key Down Down Down Down Down Return
  wait_for 20 window_shown "$SUMMARY" || fail "the summary window did not open"
  key_in "$SUMMARY" ctrl+a
  type_text "Test Club"
  key shift+Tab shift+Tab space # Done, then Write Summary File
  key_in "^Save As$" Return
  key_in "File Written Successfully\." Return
  wait_for 10 window_gone "File Written Successfully\." || fail "the success box stayed"
}
# Done on the summary window.
close_summary() {
  key_in "$SUMMARY" space  # the focus is on Done after a write
  wait_for 10 window_gone "$SUMMARY" || fail "Done did not close the summary window"
}

# Another program appends its element while we run.
printf '%s\r\n' '<ADDED_WHILE_RUNNING>yes</ADDED_WHILE_RUNNING>' >>"$XML"
write_summary
sleep 1
screenshot summary-written "$(window_id "$SUMMARY")"
window_shown "Unable to write file\." && fail "the save reported a failure"
close_summary
WANT=$(printf '%s\r\n' "$DECL" '<OWN_EMAIL></OWN_EMAIL><OTHER_PROG>keep</OTHER_PROG>' '<THEIRS>1</THEIRS>' \
  '<ADDED_WHILE_RUNNING>yes</ADDED_WHILE_RUNNING>' '<OWN_ADDRESS_NAME></OWN_ADDRESS_NAME>' \
  '<OWN_ADDRESS_LINE1></OWN_ADDRESS_LINE1>' '<OWN_ADDRESS_LINE2></OWN_ADDRESS_LINE2>' \
  '<OWN_CLUB_NAME>Test Club</OWN_CLUB_NAME>' | od -c)
[ "$(od -c <"$XML")" = "$WANT" ] || fail "the shared file is: $(cat -A "$XML")"
log "the element appended while running survived Write Summary File; the unclosed line kept the element after it"
log "$(cat -A "$XML")"

# A FIFO in place of the file.
rm -f "$XML"
mkfifo "$XML"
write_summary
wait_for 10 window_shown "Unable to write file\." || fail "the unreadable file was not told"
sleep 1  # painted
screenshot unreadable-told "$(window_id "Unable to write file\.")"
key_in "Unable to write file\." Return
wait_for 10 window_gone "Unable to write file\." || fail "the failure box stayed"
[ -p "$XML" ] || fail "the FIFO was written over: $(ls -l "$XML")"
close_summary
log "a FIFO in place of the shared file: left a FIFO, the failure told"
close_program
log "PASS"
exit 0
