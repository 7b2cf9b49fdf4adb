/*
 * The flag and the saved previous actions are file-level statics shared by every Interrupt. The
 * constructor clears the flag and installs onInterrupt for each signal in kSignals. The destructor
 * restores the saved actions unless outputKept set the signals to be ignored.
 */
#include "cli/Interrupt.h"

#include <csignal>
#include <iterator>

namespace {

volatile std::sig_atomic_t interrupted = 0;
bool kept = false;
// SIGTERM stops the same way, so a killed export removes its temporary file too.
constexpr int kSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[std::size(kSignals)] {};

extern "C" void onInterrupt(int)
{
    interrupted = 1;
}

} // namespace

Interrupt::Interrupt()
{
    interrupted = 0;
    kept = false;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND puts the default action back once the handler runs, so the next signal ends the
    // process.
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &previous[i]);
}

Interrupt::~Interrupt()
{
    if (kept)
        return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &previous[i], nullptr);
}

bool Interrupt::requested()
{
    return interrupted != 0;
}

void Interrupt::outputKept()
{
    kept = true;
    for (const int signal : kSignals)
        std::signal(signal, SIG_IGN);
}
