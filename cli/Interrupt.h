#pragma once
// Ctrl-C (or SIGTERM) as a request to stop: the first one sets a flag the long operations poll, and
// every write checks it once more just before it replaces its target; a second one ends the
// program the ordinary way.
class Interrupt
{
public:
    Interrupt();  // installs the handler
    ~Interrupt(); // restores the previous one
    Interrupt(const Interrupt&) = delete;
    Interrupt& operator=(const Interrupt&) = delete;

    static bool requested();
    // The output is in place: from now on Ctrl-C and SIGTERM are ignored, so the exit says what
    // became of the output (0) rather than that a signal came after it.
    static void outputKept();
};
