/*
 * Opens the n-th present game device, keeps its state up to date from the records its channel
 * delivers, and turns the changes into button and movement events for a sink. A thread of its own
 * sleeps in Run until the channel or the stop eventfd is readable. Drain reads records, Advance
 * applies them to `reading` until a record would overwrite a change not yet reported, and Poll
 * reports with ReportOne and then applies the held-back records. `last`, `lastPov` and
 * `buttonState` hold what was last reported, so comparing them with `reading` shows what is still
 * to be sent.
 */
#include "devices/GameDevice.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

// `n` counts only slots that open, so 1 with slots 0 and 2 present picks slot 2. Any early return
// leaves no channel and starts no thread.
GameDevice::GameDevice(GameDeviceSystem& deviceSystem, int n) : system(deviceSystem) {
    // Bounds `n` by the largest possible slot count as well as the present one.
    if (system.SlotCount() <= 0 || n < 0 || n >= GameDeviceSystem::SLOT_COUNT) return;
    int present = 0;
    for (int id = 0; id < system.SlotCount(); ++id) {
        auto opened = system.Open(id);
        if (!opened) continue;
        if (present++ == n) {
            joystick = id;
            channel = std::move(opened);
            break;
        }
    }
    if (!channel) return;
    description = channel->Description();
    ReadCaps();
    // What the device reports on opening is where it stands, not a change.
    channel->ReadRecords(records);
    // Records from opening carry RECORD_INIT, so Apply also moves `last`, `lastPov` and the button
    // bits with them and nothing is reported.
    for (const auto& record : records) Apply(record);
    records.clear();
    for (int axis = 0; axis < GAME_AXIS_COUNT; ++axis) last[axis] = reading.axes[axis];
    lastPov = reading.pov;
    buttonState = static_cast<int>(ReportedButtons());
    // The thread starts last, after every field it reads is set; from here on `reading`, `last`
    // and `buttonState` belong to it.
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread = std::thread(&GameDevice::Run, this);
}

GameDevice::~GameDevice() {
    // Cleared first, so nothing reaches the sink while the thread is stopped.
    sink = nullptr;
    if (thread.joinable()) {
        pollingPeriod = 0;
        Stop();
    }
    // Gives back the threshold SetCapture replaced with 0, if capture was never released.
    if (savedThreshold >= 0 && IsOk()) system.SetMovementThreshold(joystick, savedThreshold);
    if (wakeFd >= 0) close(wakeFd);
}

// Counts slots that open, the same count the constructor's `n` refers to.
int GameDevice::GetNumberJoysticks(GameDeviceSystem& system) {
    int present = 0;
    for (int id = 0; id < system.SlotCount(); ++id)
        if (system.Open(id)) ++present;
    return present;
}

void GameDevice::ReadCaps() {
    vendorId = description.vendorId;
    productId = description.productId;
    numAxes = 0;
    for (int axis = 0; axis < GAME_AXIS_COUNT; ++axis) {
        has[axis] = description.HasAxis(axis);
        axisMin[axis] = 0;
        axisMax[axis] = has[axis] ? AXIS_MAX : 0;
        // An absent axis reads as the centre, as a present one at rest does.
        reading.axes[axis] = AXIS_CENTRE;
        if (has[axis]) ++numAxes;
    }
    hasPov = description.HasAxis(GameDeviceDescription::HAT_X) &&
             description.HasAxis(GameDeviceDescription::HAT_Y);
    // A device with more buttons than the mask can hold is given none at all.
    numButtons = description.buttonCount > MAX_BUTTONS ? 0 : description.buttonCount;
    // With 5 buttons the mask is 0x1F; a full count needs its own case, since shifting by the
    // whole width of the word is undefined.
    buttonMask = numButtons == MAX_BUTTONS ? 0xFFFFFFFFu : (1u << numButtons) - 1u;
    savedThreshold = -1;
}

int GameDevice::ScaleAxis(int value) {
    value = std::clamp(value, -32767, 32767);
    // -32767 -> 0, 0 -> 32767, 32767 -> 65535.
    return static_cast<int>((static_cast<int64_t>(value) + 32767) * AXIS_MAX / 65534);
}

int GameDevice::PovFromHat(int hatX, int hatY) {
    static const int directions[3][3] = {// hatY < 0 (up), 0, > 0 (down); columns hatX < 0, 0, > 0
                                         {31500, 0, 4500},
                                         {27000, POV_CENTERED, 9000},
                                         {22500, 18000, 13500}};
    // hatX -1 with hatY -1 picks row 0, column 0: 31500; both 0 give POV_CENTERED.
    const int column = hatX < 0 ? 0 : hatX > 0 ? 2 : 1;
    const int row = hatY < 0 ? 0 : hatY > 0 ? 2 : 1;
    return directions[row][column];
}

void GameDevice::Apply(const JoystickRecord& record) {
    // The opening flag is kept apart so the record applies as a plain button or axis.
    const bool opening = record.type & RECORD_INIT;
    const int type = record.type & ~RECORD_INIT;
    if (type == RECORD_BUTTON) {
        if (record.number >= MAX_BUTTONS) return;
        const uint32_t bit = 1u << record.number;
        reading.buttons = record.value ? reading.buttons | bit : reading.buttons & ~bit;
        // At opening the reported bit is made equal, so an already held button is never reported
        // as a change.
        if (opening && (ReportedButtons() & bit) != (static_cast<uint32_t>(buttonState) & bit))
            buttonState = static_cast<int>(buttonState ^ bit);
        return;
    }
    // Axis numbers are mapped through the description's roles; records beyond the role table, and
    // of other types, are dropped.
    if (type != RECORD_AXIS || record.number >= description.axisRoles.size()) return;
    const int role = description.axisRoles[record.number];
    if (role >= 0 && role < GAME_AXIS_COUNT) {
        reading.axes[role] = ScaleAxis(record.value);
        if (opening) last[role] = reading.axes[role];
    } else if (role == GameDeviceDescription::HAT_X || role == GameDeviceDescription::HAT_Y) {
        (role == GameDeviceDescription::HAT_X ? reading.hatX : reading.hatY) = record.value;
        reading.pov = PovFromHat(reading.hatX, reading.hatY);
        if (opening) lastPov = reading.pov;
    }
}

bool GameDevice::IsReported(int axis) const {
    // Without an R axis only X, Y and Z are reported; with one, X, Y and R always and other axes
    // only if present.
    if (!has[AXIS_R]) return axis == AXIS_X || axis == AXIS_Y || axis == AXIS_Z;
    return axis == AXIS_X || axis == AXIS_Y || axis == AXIS_R || has[axis];
}

// True when applying the record would lose a change not yet reported: its button bit still differs
// from `buttonState`, or its reported axis already moved past the threshold. Opening records never
// wait.
bool GameDevice::Overwrites(const JoystickRecord& record) const {
    if (record.type & RECORD_INIT) return false;
    if (record.type == RECORD_BUTTON) {
        if (record.number >= MAX_BUTTONS) return false;
        const uint32_t bit = 1u << record.number;
        return (ReportedButtons() & bit) != (static_cast<uint32_t>(buttonState) & bit);
    }
    if (record.type != RECORD_AXIS || record.number >= description.axisRoles.size()) return false;
    const int role = description.axisRoles[record.number];
    return role >= 0 && role < GAME_AXIS_COUNT && IsReported(role) &&
           AxisDiffers(role, system.GetMovementThreshold(joystick));
}

void GameDevice::Advance() {
    // Applies in order and stops at the first record that must wait, so no record is applied ahead
    // of an earlier one.
    while (nextRecord < records.size() && !Overwrites(records[nextRecord]))
        Apply(records[nextRecord++]);
    // The buffer is emptied only once every record was applied; otherwise the held records stay
    // for the next Advance.
    if (nextRecord == records.size()) {
        records.clear();
        nextRecord = 0;
    }
}

bool GameDevice::Drain() {
    const bool alive = channel->ReadRecords(records);
    Advance();
    return alive;
}

uint32_t GameDevice::ReportedButtons() const {
    // Without an R axis only the plain position is read: buttons 1 to 4.
    const uint32_t mask = has[AXIS_R] ? buttonMask : buttonMask & 0xFu;
    return reading.buttons & mask;
}

bool GameDevice::AxisDiffers(int axis, int threshold) const {
    return std::abs(reading.axes[axis] - last[axis]) > threshold;
}

int GameDevice::ChangedAxis() const {
    const int threshold = system.GetMovementThreshold(joystick);
    if (!has[AXIS_R]) {
        for (int axis : {AXIS_X, AXIS_Y, AXIS_Z})
            if (AxisDiffers(axis, threshold)) return axis;
        return -1;
    }
    for (int axis = 0; axis < GAME_AXIS_COUNT; ++axis)
        if (IsReported(axis) && AxisDiffers(axis, threshold)) return axis;
    // A centred hat is never reported: it keeps its last direction.
    if (hasPov && reading.pov <= POV_LARGEST_DIRECTION && reading.pov != lastPov)
        return GAME_AXIS_COUNT;
    return -1;
}

bool GameDevice::ReportOne() {
    GameDeviceEvent event;
    // Buttons come before the hat and the hat before the axes, one change per call, so each event
    // tells of a single change.
    const uint32_t pressed = ReportedButtons();
    const uint32_t state = static_cast<uint32_t>(buttonState);
    const int axis = ChangedAxis();
    if (pressed != state) {
        // The lowest changed button; an axis that moved as well is reported
        // after the buttons instead of being taken silently.
        const int button = __builtin_ctz(pressed ^ state);
        const uint32_t bit = 1u << button;
        buttonState = static_cast<int>(state ^ bit);
        event.type =
            pressed & bit ? GameDeviceEventType::ButtonDown : GameDeviceEventType::ButtonUp;
        event.buttonChange = button;
    } else if (axis == GAME_AXIS_COUNT) {
        lastPov = reading.pov;
        event.type = GameDeviceEventType::Move;
    } else if (axis >= 0) {
        last[axis] = reading.axes[axis];
        // Z has an event type of its own; every other axis and the hat give Move.
        event.type = axis == AXIS_Z ? GameDeviceEventType::ZMove : GameDeviceEventType::Move;
    } else {
        return false;
    }
    event.buttonState = buttonState;
    event.joystick = joystick;
    // Events carry the reported positions, not `reading`, so an axis moved less than the threshold
    // keeps the value last sent.
    event.x = last[AXIS_X];
    event.y = last[AXIS_Y];
    event.z = last[AXIS_Z];
    for (int i = 0; i < GAME_AXIS_COUNT; ++i) event.axes[i] = last[i];
    Post(event);
    return true;
}

void GameDevice::Poll() {
    // Each pass reports what the applied records changed; the records held
    // back because they would have overwritten one of those changes follow.
    do {
        while (ReportOne()) {
        }
        // Applying the held records can make new changes, so the loop runs until nothing differs
        // from what was reported.
        Advance();
    } while (ChangedAxis() >= 0 || ReportedButtons() != static_cast<uint32_t>(buttonState));
}

void GameDevice::Post(const GameDeviceEvent& event) {
    if (GameDeviceSink* receiver = sink) receiver->OnGameDeviceEvent(event);
}

void GameDevice::Run() {
    for (;;) {
        // Every change read was reported: sleep until the device or the stop
        // request speaks.
        pollfd fds[2] = {{channel->Descriptor(), POLLIN, 0}, {wakeFd, POLLIN, 0}};
        // Waits without a timeout; an interrupted wait goes round again.
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno != EINTR) break;
        // A stop request wins even when device data is ready as well.
        if (fds[1].revents) break;
        // A failed read means the device went: its last records are still reported before the sink
        // hears it is gone.
        if (fds[0].revents && !Drain()) {
            // What arrived before the device went is still reported.
            Poll();
            gone = true;
            channel.reset();
            if (GameDeviceSink* receiver = sink)
                receiver->OnGameDeviceGone(joystick, description.name);
            return;
        }
        Poll();
    }
}

void GameDevice::Stop() {
    const uint64_t one = 1;
    if (write(wakeFd, &one, sizeof one) < 0) {
        // The counter cannot overflow with one write; nothing else can fail here.
    }
    thread.join();
}

bool GameDevice::SetCapture(GameDeviceSink* receiver, int pollingFreq) {
    sink = receiver;
    if (!thread.joinable()) return false;
    // Frequencies outside the range leave the period as it was.
    if (pollingFreq >= POLLING_MIN && pollingFreq <= POLLING_MAX) pollingPeriod = pollingFreq;
    // A frequency of 0 makes every movement count by setting the threshold to 0, keeping the old
    // one for ReleaseCapture and the destructor.
    if (pollingFreq == 0) {
        savedThreshold = GetMovementThreshold();
        SetMovementThreshold(0);
    }
    return true;
}

bool GameDevice::ReleaseCapture() {
    sink = nullptr;
    if (!thread.joinable()) return false;
    pollingPeriod = 0;
    // Restores the threshold only if SetCapture saved one, then marks it given back.
    if (savedThreshold >= 0) SetMovementThreshold(savedThreshold);
    savedThreshold = -1;
    return true;
}

int GameDevice::GetMovementThreshold() const {
    return system.GetMovementThreshold(joystick);
}

void GameDevice::SetMovementThreshold(int threshold) {
    system.SetMovementThreshold(joystick, threshold);
}
