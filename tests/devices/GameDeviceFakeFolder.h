#pragma once
// A device folder for game-device tests: each device is a named pipe "js<n>"
// with its description in "js<n>.info", and the test writes the Linux
// joystick records the device would send. Closing the test's end of a pipe
// is the device being unplugged.

#include "devices/GameDeviceSystem.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class GameDeviceFakeFolder {
public:
    ~GameDeviceFakeFolder() {
        for (auto& [id, fd] : writers) close(fd);
    }

    const std::string& Folder() const { return folder; }

    // A device at slot id; axmap lists the Linux ABS code of each axis
    // (0 X, 1 Y, 2 Z, 3 RX, 4 RY, 5 RZ, 16/17 hat).
    void Plug(int id, const std::string& name, const std::vector<int>& axmap, int buttons) {
        const std::string path = Path(id);
        std::ofstream info(path + ".info");
        info << "name=" << name << "\naxes=" << axmap.size() << "\nbuttons=" << buttons
             << "\naxmap=";
        for (std::size_t i = 0; i < axmap.size(); ++i) info << (i ? "," : "") << axmap[i];
        info << "\n";
        info.close();
        if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path);
        // Read and write, so opening never waits and the pipe keeps a writer.
        const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("open " + path);
        writers[id] = fd;
    }

    void Unplug(int id) {
        auto found = writers.find(id);
        if (found != writers.end()) {
            close(found->second);
            writers.erase(found);
        }
        RemoveFiles(id);
    }

    void Write(int id, const std::vector<JoystickRecord>& records) {
        const auto bytes = records.size() * sizeof(JoystickRecord);
        if (write(writers.at(id), records.data(), bytes) != static_cast<ssize_t>(bytes))
            throw std::runtime_error("short write");
    }
    void Button(int id, int number, bool down) {
        Write(id, {Record(RECORD_BUTTON, number, down ? 1 : 0)});
    }
    void Axis(int id, int number, int value) { Write(id, {Record(RECORD_AXIS, number, value)}); }

    static JoystickRecord Record(uint8_t type, int number, int value) {
        return {0, static_cast<int16_t>(value), type, static_cast<uint8_t>(number)};
    }

private:
    std::string Path(int id) const { return folder + "/js" + std::to_string(id); }
    void RemoveFiles(int id) {
        unlink(Path(id).c_str());
        unlink((Path(id) + ".info").c_str());
    }

    const TempFolder temp{"joystick"};
    const std::string folder = temp.Path();
    std::map<int, int> writers;
};
