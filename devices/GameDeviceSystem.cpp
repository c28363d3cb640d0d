/*
 * Opens the joystick slots on Linux and describes what is found there. A character device is
 * described through the joystick queries, with vendor and product ids read from sysfs; a named
 * pipe is described by the `.info` text file beside it. Either way the descriptor is opened
 * non-blocking and handed to an FdChannel, which owns it and drains whole records from it. Device
 * axis codes become program roles through RoleOfCode, and the first code to claim a role keeps it.
 * Per-slot movement thresholds are shared state, guarded by one mutex.
 */
#include "devices/GameDeviceSystem.h"

#include <linux/joystick.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Linux ABS codes of the axes the program knows.
enum {
    ABS_CODE_X = 0x00,
    ABS_CODE_Y = 0x01,
    ABS_CODE_Z = 0x02,
    ABS_CODE_RX = 0x03,
    ABS_CODE_RY = 0x04,
    ABS_CODE_RZ = 0x05,
    ABS_CODE_THROTTLE = 0x06,
    ABS_CODE_RUDDER = 0x07,
    ABS_CODE_HAT0X = 0x10,
    ABS_CODE_HAT0Y = 0x11
};

// Two codes share each of two roles: Z or throttle give AXIS_Z, and RZ or rudder give AXIS_R. For
// example, code 0x06 gives AXIS_Z. Any code not listed gives UNUSED_AXIS.
int RoleOfCode(int code) {
    switch (code) {
        case ABS_CODE_X:
            return AXIS_X;
        case ABS_CODE_Y:
            return AXIS_Y;
        case ABS_CODE_Z:
        case ABS_CODE_THROTTLE:
            return AXIS_Z;
        case ABS_CODE_RZ:
        case ABS_CODE_RUDDER:
            return AXIS_R;
        case ABS_CODE_RX:
            return AXIS_U;
        case ABS_CODE_RY:
            return AXIS_V;
        case ABS_CODE_HAT0X:
            return GameDeviceDescription::HAT_X;
        case ABS_CODE_HAT0Y:
            return GameDeviceDescription::HAT_Y;
        default:
            return GameDeviceDescription::UNUSED_AXIS;
    }
}

class FdChannel : public GameDeviceChannel {
public:
    FdChannel(int fd, GameDeviceDescription description)
        : fd(fd), description(std::move(description)) {}
    ~FdChannel() override { close(fd); }
    const GameDeviceDescription& Description() const override { return description; }
    int Descriptor() const override { return fd; }

    // Reads up to 64 records at a time until the non-blocking descriptor has nothing left. EAGAIN
    // means drained with the device still present, EINTR retries, and any other error reports the
    // device as gone.
    bool ReadRecords(std::vector<JoystickRecord>& records) override {
        for (;;) {
            JoystickRecord buffer[64];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0) {
                // A partial record stays in the kernel only for pipes; keep
                // whole records and drop a torn tail.
                records.insert(records.end(), buffer, buffer + got / sizeof(JoystickRecord));
                continue;
            }
            if (got == 0) return false;  // a pipe whose writer has gone
            if (errno == EINTR) continue;
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
    }

private:
    int fd;
    GameDeviceDescription description;
};

// Uses atoi on each item, so a non-numeric item becomes code 0, which maps to the X axis. For
// example, "0,1,7" gives {0,1,7}.
std::vector<int> ParseCodes(const std::string& text) {
    std::vector<int> codes;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) codes.push_back(std::atoi(item.c_str()));
    return codes;
}

// Keeps a sidecar count in the 0..255 range that a real device's byte-sized counts have. For
// example, "300" gives 255 and "-2" gives 0.
int BoundedCount(const std::string& text) {
    return std::clamp(std::atoi(text.c_str()), 0, 255);
}

// The description of a named pipe standing for a device.
bool ReadSidecar(const std::string& path, GameDeviceDescription& description) {
    std::ifstream file(path);
    if (!file) return false;
    int axes = 0;
    std::vector<int> codes;
    std::string line;
    while (std::getline(file, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "name") description.name = value;
        if (key == "axes") axes = BoundedCount(value);
        if (key == "buttons") description.buttonCount = BoundedCount(value);
        if (key == "axmap") codes = ParseCodes(value);
    }
    // Missing codes default to the axis index, and codes beyond the axis count are dropped. For
    // example, axes=4 with axmap=0,1 gives {0,1,2,3}.
    for (int i = static_cast<int>(codes.size()); i < axes; ++i) codes.push_back(i);
    codes.resize(axes);
    description.axisRoles = AxisRolesFromCodes(codes);
    return true;
}

// The description a real device gives through the joystick queries.
bool QueryDevice(int fd, GameDeviceDescription& description) {
    unsigned char axes = 0, buttons = 0;
    // Only the two count queries are required; the name and the axis map are optional.
    if (ioctl(fd, JSIOCGAXES, &axes) < 0 || ioctl(fd, JSIOCGBUTTONS, &buttons) < 0) return false;
    description.buttonCount = buttons;
    char name[128] = {};
    // Asking for one byte less than the zeroed buffer keeps the name terminated.
    if (ioctl(fd, JSIOCGNAME(sizeof name - 1), name) >= 0) description.name = name;
    uint8_t map[ABS_CNT] = {};
    std::vector<int> codes;
    // Without an axis map, device axis i is taken to carry ABS code i.
    const bool mapped = ioctl(fd, JSIOCGAXMAP, map) >= 0;
    for (int i = 0; i < axes; ++i) codes.push_back(mapped ? map[i] : i);
    description.axisRoles = AxisRolesFromCodes(codes);
    return true;
}

// A missing or unreadable file yields 0.
uint16_t ReadHexFile(const std::string& path) {
    std::ifstream file(path);
    unsigned value = 0;
    file >> std::hex >> value;
    return static_cast<uint16_t>(value);
}

}  // namespace

bool GameDeviceDescription::HasAxis(int role) const {
    return std::find(axisRoles.begin(), axisRoles.end(), role) != axisRoles.end();
}

// For example, codes {0,1,2,6} give roles X, Y, Z and UNUSED_AXIS, because the throttle finds Z
// already taken.
std::vector<int> AxisRolesFromCodes(const std::vector<int>& codes) {
    std::vector<int> roles;
    for (int code : codes) {
        int role = RoleOfCode(code);
        // A second axis for a role already taken (a throttle beside Z) is not used.
        if (std::find(roles.begin(), roles.end(), role) != roles.end())
            role = GameDeviceDescription::UNUSED_AXIS;
        roles.push_back(role);
    }
    return roles;
}

int GameDeviceSystem::GetMovementThreshold(int id) const {
    // An out-of-range slot reads as 0 and ignores writes.
    if (id < 0 || id >= SLOT_COUNT) return 0;
    std::lock_guard<std::mutex> hold(thresholdLock);
    return thresholds[id];
}

void GameDeviceSystem::SetMovementThreshold(int id, int threshold) {
    if (id < 0 || id >= SLOT_COUNT) return;
    std::lock_guard<std::mutex> hold(thresholdLock);
    // A negative threshold is stored as 0.
    thresholds[id] = std::max(0, threshold);
}

LinuxGameDeviceSystem::LinuxGameDeviceSystem(std::string deviceFolder)
    : folder(std::move(deviceFolder)) {
    // A folder given to the constructor wins; an empty environment variable counts as unset.
    if (!folder.empty()) return;
    const char* fromEnvironment = std::getenv("KORVADIN_JOYSTICK_DIR");
    folder = fromEnvironment && *fromEnvironment ? fromEnvironment : "/dev/input";
}

std::unique_ptr<GameDeviceChannel> LinuxGameDeviceSystem::Open(int id) {
    if (id < 0 || id >= SlotCount()) return nullptr;
    const std::string path = folder + "/js" + std::to_string(id);
    struct stat info;
    // Only character devices and named pipes: never block on anything else.
    if (stat(path.c_str(), &info) != 0) return nullptr;
    if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) return nullptr;
    // Non-blocking, so that ReadRecords can return as soon as the device has nothing more to hand
    // over.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    GameDeviceDescription description;
    bool described = false;
    if (S_ISCHR(info.st_mode)) {
        described = QueryDevice(fd, description);
        // Only character devices get sysfs ids; a pipe's ids stay 0.
        const std::string ids = "/sys/class/input/js" + std::to_string(id) + "/device/id/";
        description.vendorId = ReadHexFile(ids + "vendor");
        description.productId = ReadHexFile(ids + "product");
    } else {
        described = ReadSidecar(path + ".info", description);
    }
    if (!described) {
        // No channel owns the descriptor yet, so it is closed here; once an FdChannel holds it,
        // the channel's destructor closes it.
        close(fd);
        return nullptr;
    }
    return std::make_unique<FdChannel>(fd, std::move(description));
}
