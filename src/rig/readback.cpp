/*
 * Turns polled radio readings into log actions: frequency text, a band switch and CurFreq from a
 * frequency, and CW or phone from a mode reading. ModeHold records each reading, so a DIG chosen
 * by hand can hold against the reading it was chosen over.
 */
#include "rig/readback.h"

namespace fd::rig {

QString curFreqText(float mhz) { return QString::number(static_cast<double>(mhz), 'f', 3); }

QString freqLabelText(float mhz) { return QString::number(static_cast<double>(mhz), 'f', 5); }

void BandFreqConversion(MainWindow& w, const ProgramState& s, const float& frequencyValue) {
  // Written as a negation so that NaN is rejected along with zero and negatives.
  if (!(frequencyValue > 0)) return;
  const QString band = bandOfFrequency(frequencyValue);
  if (!band.isEmpty() && band != s.CurBand) w.selectBand(band);
  w.setCurFreq(curFreqText(frequencyValue));
}

void ModeHold::operatorChose(const QString& mode) {
  holding_ = mode == u"DIG";
  heldOver_ = last_;
}

bool ModeHold::holdsAgainst(const QString& reading, const QString& curMode) {
  last_ = reading;
  // For example, DIG is chosen over "PH". Later "PH" readings keep DIG, but a "CW" reading ends
  // the hold for good.
  if (holding_ && curMode == u"DIG" && reading == heldOver_) return true;
  holding_ = false;
  return false;
}

void ModeSelection(MainWindow& w, const ProgramState& s, const QString& strMode, ModeHold& hold) {
  // The hold check comes before the CurMode comparison so that last_ is updated on every non-empty
  // reading.
  if (strMode.isEmpty() || hold.holdsAgainst(strMode, s.CurMode) || strMode == s.CurMode) return;
  if (strMode == u"PH" || strMode == u"CW") w.selectMode(strMode);
}

}  // namespace fd::rig
