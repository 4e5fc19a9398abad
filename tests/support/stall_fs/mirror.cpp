#include "mirror.h"

#include "control_fifo.h"
#include "mount_table.h"
#include "read_gate.h"
#include "state_file.h"

#include <fuse_lowlevel.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace {
Mirror& mirror()
{
    return *static_cast<Mirror*>(fuse_get_context()->private_data);
}

std::string sourceOf(const char* path)
{
    return mirror().source + path;
}

int failure()
{
    return -errno;
}

bool hasEnded(fuse* system, const std::string& mountPoint)
{
    return fuse_session_exited(fuse_get_session(system)) || !isMountPoint(mountPoint);
}

void* start(fuse_conn_info*, fuse_config* config)
{
    // Every read of the player reaches the gate: no page cache, no read-ahead;
    // and every look-up of a name: no attributes or names cached.
    config->direct_io = 1;
    config->attr_timeout = 0;
    config->entry_timeout = 0;
    Mirror& self = mirror();
    fuse* system = fuse_get_context()->fuse;
    const std::string state = self.controlFolder + "/state";
    self.gate = std::make_unique<ReadGate>([state](const std::string& text) { replaceFile(state, text); },
                                           [system, mountPoint = self.mountPoint] {
                                               return hasEnded(system, mountPoint);
                                           });
    serveCommands(self.commands, *self.gate);
    return &self;
}

// What is in a folder named "hung" is looked up as it is read, through the
// gate: a stat of it waits as a read does, as on a share whose server hangs.
bool lookUpWaits(const char* path)
{
    return std::string_view(path).rfind("/hung/", 0) == 0;
}

int attributes(const char* path, struct stat* status, fuse_file_info*)
{
    if (lookUpWaits(path) && !mirror().gate->pass([] { return fuse_interrupted() != 0; }))
        return -EINTR;
    return stat(sourceOf(path).c_str(), status) == 0 ? 0 : failure();
}

int listFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    DIR* folder = opendir(sourceOf(path).c_str());
    if (!folder)
        return failure();
    while (const dirent* entry = readdir(folder))
        fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags{});
    closedir(folder);
    return 0;
}

int keepDescriptor(int descriptor, fuse_file_info* file)
{
    if (descriptor < 0)
        return failure();
    file->fh = static_cast<uint64_t>(descriptor);
    return 0;
}

int openFile(const char* path, fuse_file_info* file)
{
    return keepDescriptor(open(sourceOf(path).c_str(), file->flags & ~O_CREAT), file);
}

int createFile(const char* path, mode_t mode, fuse_file_info* file)
{
    return keepDescriptor(open(sourceOf(path).c_str(), file->flags | O_CREAT, mode), file);
}

int readFile(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* file)
{
    // A signalled reader gets EINTR, so even a stalled test can be killed.
    if (!mirror().gate->pass([] { return fuse_interrupted() != 0; }))
        return -EINTR;
    const ssize_t count = pread(static_cast<int>(file->fh), buffer, size, offset);
    return count >= 0 ? static_cast<int>(count) : failure();
}

// Held as reads are: a save to a share that hangs waits in its write.
int writeFile(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* file)
{
    if (!mirror().gate->pass([] { return fuse_interrupted() != 0; }))
        return -EINTR;
    const ssize_t count = pwrite(static_cast<int>(file->fh), buffer, size, offset);
    return count >= 0 ? static_cast<int>(count) : failure();
}

int renameFile(const char* from, const char* to, unsigned int flags)
{
    return renameat2(AT_FDCWD, sourceOf(from).c_str(), AT_FDCWD, sourceOf(to).c_str(), flags) == 0 ? 0 : failure();
}

int removeFile(const char* path)
{
    return unlink(sourceOf(path).c_str()) == 0 ? 0 : failure();
}

int closeFile(const char*, fuse_file_info* file)
{
    close(static_cast<int>(file->fh));
    return 0;
}

int spaceOf(const char*, struct statvfs* space)
{
    return statvfs(mirror().source.c_str(), space) == 0 ? 0 : failure();
}
}

fuse_operations mirrorOperations()
{
    fuse_operations operations{};
    operations.init = start;
    operations.getattr = attributes;
    operations.readdir = listFolder;
    operations.open = openFile;
    operations.read = readFile;
    operations.create = createFile;
    operations.write = writeFile;
    operations.rename = renameFile;
    operations.unlink = removeFile;
    operations.release = closeFile;
    operations.statfs = spaceOf;
    return operations;
}
