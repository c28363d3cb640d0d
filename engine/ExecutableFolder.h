#pragma once
// The folder of the running program, without a trailing separator; the
// program's own folders ("Images", "Kits", ...) lie beside the executable.

#include <string>

std::string ExecutableFolder();
