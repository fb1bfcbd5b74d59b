#pragma once
// The one place through which the program's timer intervals and waits go.
// The program's own intervals stay as designed; a test may set a time scale
// (e.g. 0.01) so that a suite does not sit through real 5- and 10-second timers.
#include <QTimer>

namespace kivora {

// Scales a designed interval in milliseconds (never below 1 ms).
int ScaledInterval(int milliseconds);

// Test-only: 1.0 is real time. Also read once from KIVORA_TIME_SCALE.
void SetTimeScale(double scale);
double TimeScale();

// Arms `timer` with a designed interval, scaled.
void ArmTimer(QTimer& timer, int milliseconds);

// Lets pending events run, sleeps the (scaled) time, and lets them run again:
// the program's "DoEvents + Sleep" at its fixed points.
void WaitWithEvents(int milliseconds);
void LetEventsRun();

// Lets events run while `milliseconds` of real time pass, unscaled: for
// waits on what runs outside the program (another program's process),
// which a test's time scale does not speed up.
void WaitRealTime(int milliseconds);

} // namespace kivora
