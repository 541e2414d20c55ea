// The stop signals wait while a file is replaced. The process's disposition is
// changed for the time of the hold, not a thread's mask: a signal sent to the
// process reaches any of its threads, and the desktop program has several.
#include <csignal>

#include "platform/files.h"

namespace {

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kStops = sizeof stopSignals / sizeof stopSignals[0];

volatile sig_atomic_t noted = 0;
struct sigaction before[kStops];
bool held[kStops];
int depth = 0;

void note(int sig)
{
    if (!noted)
        noted = sig;
}

} // namespace

void HoldStops()
{
    if (depth++)
        return;
    noted = 0;
    struct sigaction sa = {};
    sa.sa_handler = note;
    sigfillset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < kStops; i++) {
        // Set and read back in one step; an ignored or handled signal is put back.
        held[i] = sigaction(stopSignals[i], &sa, &before[i]) == 0;
        if (held[i] && (before[i].sa_flags & SA_SIGINFO || before[i].sa_handler != SIG_DFL)) {
            sigaction(stopSignals[i], &before[i], nullptr);
            held[i] = false;
        }
    }
}

int StopNoted() { return noted; }

void ReleaseStops()
{
    if (depth == 0 || --depth)
        return;
    for (int i = 0; i < kStops; i++)
        if (held[i])
            sigaction(stopSignals[i], &before[i], nullptr);
    if (int sig = noted)
        raise(sig); // the default disposition is back: the process ends by it
}
