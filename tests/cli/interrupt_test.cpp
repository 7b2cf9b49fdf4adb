// Ctrl-C and SIGTERM around a write: the first asks the work to stop; once the output is in place,
// none ends the program any more, so its exit still says the output was written.
#include "cli/Interrupt.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(Interrupt, SignalsAfterTheOutputIsKeptEndNothing)
{
    {
        const Interrupt interrupt;
        std::raise(SIGINT);
        EXPECT_TRUE(Interrupt::requested());
        Interrupt::outputKept();
        // Without it the second signal would end the process the ordinary way.
        std::raise(SIGINT);
        std::raise(SIGTERM);
    }
    // Nor after the handler's owner is gone, on the way out of the program.
    std::raise(SIGINT);
    std::raise(SIGTERM);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    SUCCEED() << "the process is still running";
}
