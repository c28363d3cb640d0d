#pragma once
// printf-style formatting into a std::string, for log and message texts.
// It allocates: the engine builds texts only while their window is shown.

#include <string>

std::string TextFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
