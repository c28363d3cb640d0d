#pragma once
// The main data file's samples folder, served by the sample library.

struct ShellSeams;

// Fills the samples-folder entries of `seams`.
void AddSampleLibrarySeams(ShellSeams& seams);
