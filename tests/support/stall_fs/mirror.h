#pragma once

#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <cstdio>
#include <memory>
#include <string>

class ReadGate;

// A mirror of the source folder whose reads and writes all go through one
// gate (the kernel refuses writes while it is mounted read-only). Folders are absolute. Once mounted, the control folder holds
// "control", the FIFO that takes the gate's commands, and "state", the gate's
// mode and how many reads and writes it holds.
struct Mirror {
    std::string source;
    std::string controlFolder;
    std::string mountPoint;
    std::FILE* commands; // the control FIFO, open
    std::unique_ptr<ReadGate> gate;
};

// The operations; fuse_main's private data must be a Mirror.
fuse_operations mirrorOperations();
