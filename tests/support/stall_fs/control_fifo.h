#pragma once

#include <string>

class ReadGate;

// Hands each line written into the FIFO to the gate, on a thread of its own
// for the life of the process. The FIFO stays open here, so writers never wait
// for a reader and never make this side see an end.
void serveCommands(const std::string& fifo, ReadGate& gate);
