/*
 * Sets how the whole process, not one thread, treats SIGXFSZ.
 */
#include "fileio/file_size_signal.h"

#include <csignal>

namespace frameloom {

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace frameloom
