#pragma once
// What the test program writes to its standard error while a capture lives:
// GTK's and GLib's warnings and wx's log lines go there.

#include <cstdio>
#include <string>
#include <unistd.h>

class StderrCapture {
public:
    StderrCapture() : file(std::tmpfile()) {
        std::fflush(stderr);
        saved = ::dup(2);
        if (file) ::dup2(::fileno(file), 2);
    }
    ~StderrCapture() {
        Restore();
        if (file) std::fclose(file);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture and returns what was written meanwhile.
    std::string Text() {
        Restore();
        std::string text;
        if (!file) return text;
        std::rewind(file);
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
        return text;
    }

private:
    void Restore() {
        if (saved < 0) return;
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        saved = -1;
    }

    std::FILE* file;
    int saved = -1;
};
