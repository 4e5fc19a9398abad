/*
 * Prints the broken rule to stderr, then aborts, which libFuzzer reports as a crash.
 */
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzzFault(const char* fault)
{
    std::fprintf(stderr, "%s\n", fault);
    std::abort();
}
