#pragma once
// Starts a program by its full path (never looked up on PATH), in a process
// group of its own, without waiting for it.

#include <string>
#include <vector>

// Returns the new process id, or 0 when it could not be started.
long StartDetached(const std::string& path, const std::vector<std::string>& arguments = {});
