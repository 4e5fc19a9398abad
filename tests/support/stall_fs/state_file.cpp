/*
 * Writes a sibling file, closed with its temporary stream, then renames it over the target.
 */
#include "state_file.h"

#include <cstdio>
#include <fstream>

void replaceFile(const std::string& path, const std::string& text)
{
    const std::string next = path + ".next";
    std::ofstream(next, std::ios::trunc) << text;
    std::rename(next.c_str(), path.c_str());
}
