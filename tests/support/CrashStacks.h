#pragma once
// Every test program prints its threads' stacks when it dies of a fatal
// signal (CrashStacks.cpp).

// Whether this process prints them: not under the sanitizers, which print
// their own report, nor in a death test's child.
bool CrashStacksInstalled();
