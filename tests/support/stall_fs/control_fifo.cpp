#include "control_fifo.h"

#include "read_gate.h"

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
            std::fprintf(stderr, "stall_fs: not a command: %s (go, stall or slow <ms>)\n", line);
    }
}
}

void serveCommands(const std::string& fifo, ReadGate& gate)
{
    std::FILE* commands = std::fopen(fifo.c_str(), "r+");
    if (!commands) {
        std::perror(fifo.c_str());
        return;
    }
    std::thread(readCommands, commands, std::ref(gate)).detach();
}
