/*
 * Writes a whole buffer with write(). It retries after EINTR and resumes after short writes,
 * failing on an error or a zero-byte write.
 */
#include "net/WriteAll.h"

#include <cerrno>
#include <unistd.h>

bool WriteAll(int fd, const void* data, size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, next, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        next += n;
        size -= size_t(n);
    }
    return true;
}
