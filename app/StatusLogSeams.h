#pragma once
// The main data file's status log entries, served by the status log
// window: its place, size, shown state and "Log To File".

struct ShellSeams;

// Fills the status log entries of `seams`.
void AddStatusLogSeams(ShellSeams& seams);
