#pragma once
// wxWidgets runs on GTK 3 here and has it loaded with the window system's
// library: the few calls of GTK's C interface that the controls need beyond
// wx are looked up in the running program, so the build needs no GTK headers.
// Null where the call is not there (another toolkit): the caller does without.

#include <dlfcn.h>

template <class Function>
Function GtkFunction(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_DEFAULT, name));
}
