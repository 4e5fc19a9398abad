#pragma once

#include <cstdio>
#include <string>

class ReadGate;

// Makes the FIFO and opens it for reading and writing: it stays open for the
// life of the process, so writers never wait for a reader, nor does this side
// ever see an end. Null when it cannot.
std::FILE* openCommandFifo(const std::string& path);
// Hands each line written into the FIFO to the gate, on a thread of its own.
void serveCommands(std::FILE* commands, ReadGate& gate);
