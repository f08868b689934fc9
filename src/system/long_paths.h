// Opening and asking about paths of any length: a path longer than the system takes in one
// call (PATH_MAX) is walked a part at a time, each part relative to the directory before it.
#pragma once

#include <sys/stat.h>

#include <string>

namespace tintora {

// Opens a directory for reading (close-on-exec); a descriptor, or -1 with errno set.
int OpenDirectory(const std::string& path);

// stat(2) of a path, links followed: 0, or the errno value.
int StatPath(const std::string& path, struct stat& st);

}  // namespace tintora
