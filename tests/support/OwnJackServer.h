#pragma once
// The JACK server each end-to-end test process runs for itself
// (OwnJackServer.cpp).

#include <string>

// What the process's own server's process is doing now (its state and the
// kernel function it sleeps in), for a test's message.
std::string OwnJackServerState();

// Stops the process's own server now, killing it when it does not end in
// time.
void StopOwnJackServer();

// Stops the server's process where it is (SIGSTOP): it answers no client
// until StopOwnJackServer ends it.
void FreezeOwnJackServer();
