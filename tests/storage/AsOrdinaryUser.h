#pragma once
// A save run without the superuser's rights, for tests of permissions.

#include <functional>
#include <string>

// Runs `save` in a child process that first gives up the superuser's rights
// (the superuser writes anywhere), so that a test of permissions means the
// same whoever runs it. `error` gets the text the save left in its argument;
// true when the save succeeded (or the child could not be run as asked).
bool AsOrdinaryUser(const std::function<bool(std::string* error)>& save, std::string* error);
