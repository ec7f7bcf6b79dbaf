#pragma once
// The log side of the read-back: the polled frequency picks the log's band
// (bandOfFrequency of core/bands.h) and fills CurFreq; the polled mode picks
// CW or phone. Through the main-window interface only.
#include <QString>

#include "core/bands.h"
#include "core/mainwindow.h"
#include "core/state.h"

namespace fd::rig {

// "#####.##0": 14.025 -> "14.025", 7.2 -> "7.200"; "." always.
QString curFreqText(float mhz);
// "###.####0": five decimals, as the rig window shows it.
QString freqLabelText(float mhz);

// Sets CurFreq (only from a frequency above 0: a radio that never answered
// puts nothing into a contact) and runs the band command on a change of band.
void BandFreqConversion(MainWindow& w, const ProgramState& s, const float& frequencyValue);
// The operator's DIG against the radio's mode readings. No radio reads a
// digital mode (sound-card digital reads as phone, and so does an RTTY
// setting), so DIG chosen by hand would be undone by the next poll. While the
// reading DIG was chosen over stays the same, DIG stands; a different reading
// (the radio to CW, the frequency into a phone sub-band), or the first one
// after the program tuned the radio, selects its mode as ever.
class ModeHold {
 public:
  // The operator chose MODE (menu or mode label): DIG holds against the
  // last reading; CW or phone lets the readings lead again.
  void operatorChose(const QString& mode);
  // The program tuned the radio (a spot, the tune window, a frequency
  // command): the reading it held against is forgotten.
  void tuned() { holding_ = false; }
  // READING is passed on now; true when it stands against the held DIG.
  bool holdsAgainst(const QString& reading, const QString& curMode);

 private:
  QString last_;      // the last reading passed on; empty before the first
  QString heldOver_;  // the reading DIG was chosen over
  bool holding_ = false;
};

// Runs the CW or phone command when the mode is one of them and differs,
// unless the operator's DIG holds against it.
void ModeSelection(MainWindow& w, const ProgramState& s, const QString& strMode, ModeHold& hold);

}  // namespace fd::rig
