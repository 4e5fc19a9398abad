/*
 * Looks a folder up in the kernel's mount table by comparing text, so the path is first escaped as
 * the table writes it.
 */
#include "mount_table.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
// The table writes blanks, tabs, newlines and backslashes as octal escapes.
std::string asInTable(const std::string& path)
{
    std::string escaped;
    for (const char c : path) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            char octal[5];
            // A blank, 32, becomes \040; five bytes hold the backslash, three digits and the
            // terminator.
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
            escaped += octal;
        } else {
            escaped += c;
        }
    }
    return escaped;
}
}

bool isMountPoint(const std::string& folder)
{
    const std::string wanted = asInTable(folder);
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint;
        // The mount point is the fifth field, and escaping keeps it free of blanks.
        fields >> id >> parent >> device >> root >> mountPoint;
        if (mountPoint == wanted)
            return true;
    }
    return false;
}
