/*
 * Changes how the whole process treats the signal, all threads included.
 */
#include "platform/file_size_signal.h"

#include <csignal>

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
