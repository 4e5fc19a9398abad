/*
 * Feeds the gate from a named pipe: a detached thread reads lines and reports unknown ones on
 * stderr, so the gate and the stream must outlive it.
 */
#include "control_fifo.h"

#include "read_gate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {
void readCommands(std::FILE* commands, ReadGate& gate)
{
    char line[128];
    while (std::fgets(line, sizeof line, commands)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (!gate.command(line))
            std::fprintf(stderr, "stall_fs: not a command: %s (go, stall, hang or slow <ms>)\n", line);
    }
}
}

std::FILE* openCommandFifo(const std::string& path)
{
    // mkfifo fails on an existing name, so a leftover goes first.
    unlink(path.c_str());
    if (mkfifo(path.c_str(), 0600) != 0)
        return nullptr;
    return std::fopen(path.c_str(), "r+");
}

void serveCommands(std::FILE* commands, ReadGate& gate)
{
    std::thread(readCommands, commands, std::ref(gate)).detach();
}
