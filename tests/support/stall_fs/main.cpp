// stall_fs SOURCE CONTROL_FOLDER MOUNT_POINT [FUSE options]
// Mirrors SOURCE at MOUNT_POINT, read-only unless given "-o rw", in the
// foreground, until unmounted or signalled. Write "stall", "hang", "slow <ms>" or "go" (one a line) into
// CONTROL_FOLDER/control: they hold reads and writes, and stats of what lies
// in a folder named "hung"; CONTROL_FOLDER/state tells the mode in force and
// the reads and writes held. It ends with the process that started it.
#include "control_fifo.h"
#include "mirror.h"
#include "read_gate.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::string absolute(const char* path)
{
    char resolved[PATH_MAX];
    if (!realpath(path, resolved)) {
        std::perror(path);
        std::exit(2);
    }
    return resolved;
}

// A test killed outright must not leave its mount behind.
void endWithParent()
{
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        std::exit(1);
}

// Open before the state file tells the mount is there, so a command never
// finds the FIFO without a reader.
std::FILE* controlFifo(const std::string& folder)
{
    const std::string path = folder + "/control";
    std::FILE* fifo = openCommandFifo(path);
    if (!fifo) {
        std::perror(path.c_str());
        std::exit(2);
    }
    return fifo;
}

// Mounts and serves until unmounted or signalled; libfuse's own main would
// also parse and daemonize, which this needs neither of.
int serve(Mirror& mirror, std::vector<char*> arguments)
{
    fuse_args args = FUSE_ARGS_INIT(static_cast<int>(arguments.size()), arguments.data());
    const fuse_operations operations = mirrorOperations();
    fuse* system = fuse_new(&args, &operations, sizeof operations, &mirror);
    if (!system)
        return 2;
    int result = 2;
    if (fuse_mount(system, mirror.mountPoint.c_str()) == 0) {
        fuse_set_signal_handlers(fuse_get_session(system));
        result = fuse_loop_mt(system, 0) == 0 ? 0 : 1;
        fuse_remove_signal_handlers(fuse_get_session(system));
        fuse_unmount(system);
    }
    fuse_destroy(system);
    return result;
}
}

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SOURCE CONTROL_FOLDER MOUNT_POINT [FUSE options]\n", argv[0]);
        return 2;
    }
    endWithParent();
    Mirror mirror{absolute(argv[1]), absolute(argv[2]), absolute(argv[3]), nullptr, nullptr};
    mirror.commands = controlFifo(mirror.controlFolder);
    std::string options = "-oro,fsname=stall_fs,subtype=stall_fs";
    std::vector<char*> arguments{argv[0], options.data()};
    arguments.insert(arguments.end(), argv + 4, argv + argc);
    return serve(mirror, arguments);
}
