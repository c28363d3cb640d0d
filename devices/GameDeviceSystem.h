#pragma once
// Where the game devices come from: one small interface over the system's
// joystick slots, and its Linux back end over the joystick interface
// (`/dev/input/js0`, `js1`, ...).
//
// Slot ids are 0..SLOT_COUNT-1; slot id n is the device file "js<n>" of the
// device folder. An opened channel describes the device (name, axes in the
// program's axis order, buttons) and hands over the raw joystick records
// that arrive, so the polling thread can wait on its descriptor.
//
// The device folder is "/dev/input", or the folder named by the environment
// variable KORVADIN_JOYSTICK_DIR, or the one given to the constructor. A
// named pipe "js<n>" in that folder stands for a device: it cannot answer the
// joystick queries, so its description comes from the text file
// "js<n>.info" beside it, lines of `key=value`:
//   name=<product name>
//   axes=<count of the device's axes>
//   buttons=<count of buttons>
//   axmap=<Linux ABS code of each axis, comma separated> (default 0,1,2,...)
// and the pipe carries the same 8-byte records as a real device.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The program's axes, in the order that every axis table uses.
enum GameAxis { AXIS_X, AXIS_Y, AXIS_Z, AXIS_R, AXIS_U, AXIS_V, GAME_AXIS_COUNT };

// One record of the Linux joystick interface (its binary layout).
struct JoystickRecord {
    uint32_t time;  // milliseconds
    int16_t value;
    uint8_t type;  // RECORD_BUTTON or RECORD_AXIS, with RECORD_INIT for the opening state
    uint8_t number;
};
static_assert(sizeof(JoystickRecord) == 8, "joystick records are 8 bytes");

enum : uint8_t { RECORD_BUTTON = 0x01, RECORD_AXIS = 0x02, RECORD_INIT = 0x80 };

// What a device is, as the program sees it.
struct GameDeviceDescription {
    std::string name;
    int buttonCount = 0;  // as the device reports it (may exceed 32)
    // For each device axis number, the program axis it feeds (a GameAxis),
    // HAT_X / HAT_Y for the point-of-view hat, or UNUSED_AXIS.
    std::vector<int> axisRoles;
    uint16_t vendorId = 0;
    uint16_t productId = 0;

    enum { HAT_X = 100, HAT_Y = 101, UNUSED_AXIS = -1 };
    bool HasAxis(int role) const;
};

// The roles of device axes from their Linux ABS codes.
std::vector<int> AxisRolesFromCodes(const std::vector<int>& codes);

// One opened device.
class GameDeviceChannel {
public:
    virtual ~GameDeviceChannel() = default;
    virtual const GameDeviceDescription& Description() const = 0;
    // A descriptor that becomes readable when records arrive (for poll()).
    virtual int Descriptor() const = 0;
    // Appends every record that has arrived, without waiting. False when the
    // device has gone (unplugged, read error): the channel is then useless.
    virtual bool ReadRecords(std::vector<JoystickRecord>& records) = 0;
};

class GameDeviceSystem {
public:
    static constexpr int SLOT_COUNT = 16;

    virtual ~GameDeviceSystem() = default;
    virtual int SlotCount() const { return SLOT_COUNT; }
    // The device at slot id, or null when there is none.
    virtual std::unique_ptr<GameDeviceChannel> Open(int id) = 0;

    // The movement threshold of a slot: the distance an axis must move before
    // the move is reported. Kept for the whole program, as the system would.
    int GetMovementThreshold(int id) const;
    void SetMovementThreshold(int id, int threshold);

private:
    mutable std::mutex thresholdLock;
    int thresholds[SLOT_COUNT] = {};
};

class LinuxGameDeviceSystem : public GameDeviceSystem {
public:
    // folder empty: KORVADIN_JOYSTICK_DIR when set, else "/dev/input".
    explicit LinuxGameDeviceSystem(std::string folder = {});
    std::unique_ptr<GameDeviceChannel> Open(int id) override;
    const std::string& Folder() const { return folder; }

private:
    std::string folder;
};
