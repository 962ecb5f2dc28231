// Start-up timing for watching how fast the program comes up: with TALLYRA_TIMING set to the launch time
// (date +%s%N), the program prints when it reached each stage, how long the main window took to be shown
// and each built calculator window to open, then ends; with TALLYRA_TIMING_SHOWN_ONLY set as well, it ends
// once the main window is shown. Without TALLYRA_TIMING, nothing is printed.
#pragma once

class TfrmTlyraMain;

namespace startup_timing {

// The launch time TALLYRA_TIMING gives, in nanoseconds on the wall clock; 0 when timing is off.
long long launchTime();
// Prints how long after launch the stage was reached (nothing when launchNs is 0).
void mark(long long launchNs, const char* stage);
// Once the main window has painted itself, opens and times every built calculator, then quits.
void reportAfterFirstPaint(TfrmTlyraMain& mainWindow, long long launchNs);

}  // namespace startup_timing
