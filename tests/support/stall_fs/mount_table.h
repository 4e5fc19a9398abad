#pragma once

#include <string>

// Whether something is mounted on the folder (an absolute path without ..),
// from the kernel's table; never looks at the folder itself, which may be ours.
bool isMountPoint(const std::string& folder);
