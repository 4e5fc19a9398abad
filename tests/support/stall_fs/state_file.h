#pragma once

#include <string>

// Replaces the file's content at once, so a reader never sees half of it.
void replaceFile(const std::string& path, const std::string& text);
