#!/usr/bin/env bash
# The CW keyer through the real windows: Options > Transmit > CW Setup, F1 to
# F3 messages, serial port 1 (ports/com1 -> a socat pseudo-terminal), RTS,
# 25 WPM; Done writes cw.txt. Then in mode CW, F1 keys the message on RTS; Esc
# stops after the current character; F1 held down 1 s (the X server repeating
# it) keys the message once; a call alone and F2 "TU !": the save
# step's refusal stays on the status line; the pair ended: the loss told, a
# contact typed and F2 "TU !" enters it and keys nothing; the pair made again
# and ended in the middle of F3 "TU TU TU !": the same; SIGTERM while keying
# ends the program with RTS off. A preload shim answers and logs the
# modem-line calls with monotonic stamps and the keying thread's scheduling.
#
# The elements are timed on the real clock: a dot keyed as a dash sends its
# message round again (five runs in all) only when the machine held the key
# line's CPU over that key-down long enough to make it one (the shim's
# record of the thread's wait for a CPU, and the witnesses of lib.sh); a
# wrong element, or a dash that the program's own time makes, fails in any
# run, and so do five runs set aside.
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
start_witnesses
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
# The record's key-downs against the elements of WANT (or of $2), against
# as many of them as were keyed with "prefix", and with "cut" the last of
# them may end early (a stop or the port's loss ends the character at
# once), each key-down told a dot under two units (48 ms), as rts_text
# tells it. Prints "same"; or "wrong: ..." for a wrong
# element, a missing or extra one, or a dot keyed as a dash that the
# machine's evidence does not cover; or "aside: ..." when every element that
# differs is a dot made a dash by the machine. A key-down ends at the first
# clock reading of the keyer's timing loop past its unit: only what kept the
# keying thread off its CPU after that edge can have made it long. The
# machine's part of each such pause (the shim's record) is what the thread
# waited, runnable, for a CPU (counted first against the pause's stretch
# before the edge), and what the witness of that CPU was held after the edge
# (interrupts, the hypervisor, which that wait does not show), less what the
# program's other threads ran over the key-down (which may have been the
# wait). All the rest (the loop's own time, a call of the program's that
# blocked, a late timer of its own) is the program's: a dot that is a dash
# on the program's time alone is a wrong element.
judge_keying() {
  python3 - "$MODEM" "$WITNESS_LOG" "$(elements "${2:-$WANT}")" "$1" 48 <<'EOF'
import sys
modem, witness, want, mode, unit = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], float(sys.argv[5])
downs, state, begun = [], 0, None
for line in open(modem):
    f = line.split()
    if len(f) < 3 or f[2] not in ("4", "6"):
        continue
    on = f[1] == "BIS"
    if begun is not None and on == state:
        continue
    if on:
        begun = f
    elif begun is not None and state:
        downs.append((begun, f))
    state = on
held = {}
for line in open(witness):
    f = line.split()
    if len(f) == 4 and f[1] == "held":
        held.setdefault(f[0], []).append((int(f[2]), int(f[3])))
ms = lambda a, b: (int(b) - int(a)) / 1e6
got = "".join("." if ms(a[0], b[0]) / unit < 2 else "-" for a, b in downs)
if mode in ("prefix", "cut"):
    want = want[:len(got)]
if mode == "cut" and got[-1:] == "." and want[-1:] == "-":
    want = want[:-1] + "."
if got == want:
    print("same")
    sys.exit()
if len(got) != len(want):
    print(f"wrong: {len(got)} elements keyed, {len(want)} sent")
    sys.exit()
asides, wrong = [], []
for i, (g, w) in enumerate(zip(got, want)):
    if g == w:
        continue
    a, b = downs[i]
    d = ms(a[0], b[0])
    if w == "-":
        wrong.append(f"element {i + 1}, a dash, keyed {d:.0f} ms")
        continue
    if len(a) < 7 or len(b) < 7 or "-1" in a[3:7] + b[3:7]:
        wrong.append(f"element {i + 1}, a dot, keyed {d:.0f} ms, no scheduling record")
        continue
    if len(b) < 8:
        wrong.append(f"element {i + 1}, a dot, keyed {d:.0f} ms, no record of its pauses")
        continue
    edge = int(a[0]) + int(unit * 1e6)
    off = waited = hold = machine = 0.0
    cpus = set()
    for gap in ([] if b[7] == "-" else b[7].split(",")):
        g0, g1, gw, c = (int(v) for v in gap.split(":"))
        if g1 <= edge:
            continue
        before = max(0, edge - g0)
        g0 = max(g0, edge)
        h = sum(max(0, min(g1, e) - max(g0, s)) for s, e in held.get(str(c), [])) / 1e6
        after = max(0, gw - before) / 1e6
        off += (g1 - g0) / 1e6
        waited += after
        hold += h
        machine += min((g1 - g0) / 1e6, after + h)
        cpus.add(str(c))
    others = max(0.0, ms(a[6], b[6]))
    machine = max(0.0, machine - others)
    own = d - machine
    seen = (f"element {i + 1}, a dot, keyed {d:.0f} ms: past its edge off its CPU {off:.0f} ms, in which it"
            f" waited up to {waited:.0f} ms for a CPU and the witness of CPU {'/'.join(sorted(cpus)) or '-'}"
            f" was held {hold:.0f} ms, the program's other threads ran {others:.0f} ms;"
            f" {own:.0f} ms the program's")
    (asides if own < 2 * unit else wrong).append(seen)
if wrong:
    print("wrong: " + "; ".join(wrong))
else:
    print("aside: " + "; ".join(asides))
EOF
}
# Clears the record, runs ACTION and sets GOT to what RTS keyed; again, at
# most five runs in all, while the machine alone made it differ from WANT
# (as many elements of it as were keyed, with "prefix"). A wrong element
# fails at once with WHAT; five runs set aside fail too: a check never
# judged proves nothing. CHECK, when given, judges every run, a run set
# aside too, for what the machine cannot make.
key_and_compare() {
  local action=$1 mode=$2 what=$3 check=${4:-} tries=0 verdict
  while :; do
    tries=$((tries + 1))
    : >"$MODEM"
    $action
    GOT=$(rts_text 48)
    verdict=$(judge_keying "$mode")
    case "$verdict" in same | aside:*) [ -z "$check" ] || $check ;; esac
    case "$verdict" in
      same) return 0 ;;
      aside:*) set_aside "$what, run $tries: '$GOT' ('$WANT' sent): ${verdict#aside: }"
               [ "$tries" -lt 5 ] || fail "$what: the machine could not run it: five runs set aside" ;;
      *) fail "$what ('$GOT'; '$WANT' sent): ${verdict#wrong: }" ;;
    esac
  done
}
# A step keyed once, not run again (its other checks are judged in it):
# what RTS keyed judged as key_and_compare judges it against $2, with mode
# $3; a dot that the machine alone made a dash is told and left unjudged.
judge_once() {
  local what=$1 want=$2 verdict
  verdict=$(judge_keying "$3" "$want")
  case "$verdict" in
    same) ;;
    aside:*) log "$what: not judged, the machine's: ${verdict#aside: }" ;;
    *) fail "$what ('$(rts_text 48)'; '$want' sent): ${verdict#wrong: }" ;;
  esac
}
f1_whole() {
  key F1
  # "CQ DE W1AW" at 25 WPM is 150 units of 48 ms: about 7 s.
  wait_for 20 bash -c "[ \$(wc -l <'$MODEM') -gt 100 ] && sleep 1.5 && [ \$(( \$(date +%s) - \$(stat -c %Y '$MODEM') )) -ge 1 ]" ||
    fail "the message was not keyed"
}
key_and_compare f1_whole "" "RTS decodes to another message"
log "F1 keyed on RTS: $GOT"
# Key-down calls on RTS in the record so far: one per unit keyed down.
rts_downs() { awk '$2 == "BIS" && $3 == 4' "$MODEM" | wc -l; }
ONE_PRESS=$(rts_downs)

# ---- Esc stops after the current character ----
f1_then_esc() {
  key F1
  sleep 1
  key Escape
  sleep 2
}
esc_stopped() {
  [ -n "$(elements "$GOT")" ] || fail "Esc: nothing was keyed in the second before it"
  [ "$(elements "$GOT" | wc -c)" -lt "$(elements "$WANT" | wc -c)" ] || fail "Esc did not stop the message"
  # The last line change is a key-up: Esc ended the character whole.
  [ "$(awk '$3 == 4 {l = $2} END {print l}' "$MODEM")" = "BIC" ] || fail "RTS left on after Esc"
}
key_and_compare f1_then_esc prefix "Esc: what was keyed is not a start of the message" esc_stopped
log "Esc stopped after: $GOT"

# ---- F1 held down 1 s: the message keyed once, as for one press ----
# The X server repeats a held key as a real keyboard does: its keyboard
# control (as "xset q" shows it) has auto repeat on, for F1 too.
F1_REPEAT=$(python3 -c '
import ctypes
x = ctypes.CDLL("libX11.so.6")
class State(ctypes.Structure):
    _fields_ = [("click", ctypes.c_int), ("bell", ctypes.c_int), ("pitch", ctypes.c_uint),
                ("duration", ctypes.c_uint), ("leds", ctypes.c_ulong), ("repeat", ctypes.c_int),
                ("repeats", ctypes.c_ubyte * 32)]
x.XOpenDisplay.restype = ctypes.c_void_p
x.XStringToKeysym.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
st = State()
x.XGetKeyboardControl(ctypes.c_void_p(d), ctypes.byref(st))
k = x.XKeysymToKeycode(ctypes.c_void_p(d), ctypes.c_ulong(x.XStringToKeysym(b"F1")))
print("on" if st.repeat == 1 and st.repeats[k // 8] & (1 << (k % 8)) else "off")' 2>&1)
[ "$F1_REPEAT" = on ] || fail "the X server does not repeat F1 held down: $F1_REPEAT"
f1_held() {
  timeout 5 xdotool keydown F1 || fail "xdotool keydown F1 failed"
  sleep 1
  timeout 5 xdotool keyup F1 || fail "xdotool keyup F1 failed"
  wait_for 30 bash -c "[ \$(wc -l <'$MODEM') -gt 100 ] && sleep 1.5 && [ \$(( \$(date +%s) - \$(stat -c %Y '$MODEM') )) -ge 1 ]" ||
    fail "F1 held: the message was not keyed"
}
# Each unit keyed down is one call: a dot stretched by the machine is still one.
as_one_press() {
  [ "$(rts_downs)" = "$ONE_PRESS" ] ||
    fail "F1 held 1 s: $(rts_downs) units keyed down against $ONE_PRESS for one press ('$GOT' keyed)"
}
key_and_compare f1_held "" "F1 held 1 s: RTS decodes to another message than one press's" as_one_press
log "F1 held 1 s keyed the message once: $GOT"

# The elements keyed in the record so far.
rts_elements() { rts_text 48 | tr -cd '.-' | wc -c; }

# ---- A call alone, F2 "TU !": refused, and the refusal stays ----
sleep 1
: >"$MODEM"
timeout 10 xdotool type --delay 120 "k9zz" || fail "typing the call"
key F2
sleep 2.5
[ "$(rts_downs)" -gt 0 ] || fail "F2 keyed nothing"
judge_once "F2 with a call alone: RTS decodes to another message" "- ..-" ""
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
# Ended once a dot of the first "U" is keyed, so that its elements can be judged.
wait_for 10 bash -c "[ \$(awk '\$2 == \"BIS\" && \$3 == 4' '$MODEM' | wc -l) -ge 4 ]" || fail "F3 keyed nothing"
kill "$SOCAT_PID"
wait_for 10 test ! -e "$PROG/ports/com1" || fail "socat left ports/com1"
sleep 1
CUT=$(rts_downs)
judge_once "F3 cut by the pair's end: what was keyed is not a start of the message" "- ..- / - ..- / - ..-" cut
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
judge_once "SIGTERM while keying: what was keyed is not a start of the message" "$WANT" cut
log "PASS: CW setup, cw.txt, RTS keying, Esc, a refusal kept, a \"!\" with the pair ended, SIGTERM while keying"
exit 0
