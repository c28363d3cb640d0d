// The game-device layer's device object against a folder of fake devices:
// which slot a position finds, what a device reports and in which order, and
// a device that goes away while open.

#include "GameDeviceFakeFolder.h"
#include "GameDeviceTestRig.h"

#include "devices/GameDevice.h"

#include <gtest/gtest.h>

namespace {

// The tests treat this map as three axes with a rudder and no Z; they find the rudder reading
// changed by the map's third entry, which is device axis 2.
const std::vector<int> STICK_WITH_RUDDER = {0, 1, 5};  // X, Y, R
// Entries 16 and 17 sit at device axes 3 and 4, which the hat test drives as right and down; the
// capability test still counts three axes, so these entries count as a POV, not as axes.
const std::vector<int> STICK_WITH_HAT = {0, 1, 5, 16, 17};
const std::vector<int> PLAIN_PAD = {0, 1, 2};  // X, Y, Z: no R

// Each test gets a fresh fake folder, system, sink and device, so slots plugged in one test never
// leak into another.
class GameDeviceTest : public ::testing::Test {
protected:
    GameDeviceFakeFolder fake;
    // Members are built in declaration order, and system reads fake.Folder(), so fake must stay
    // declared above system.
    LinuxGameDeviceSystem system{fake.Folder()};
    RecordingGameDeviceSink sink;
    // It is declared after sink, so it is destroyed before sink, and a device still capturing into
    // &sink never outlives it.
    std::unique_ptr<GameDevice> opened;

    // Plugs a device into slot 0 and captures it with a 10 ms period.
    GameDevice& Open(const std::string& name, const std::vector<int>& axmap, int buttons) {
        fake.Plug(0, name, axmap, buttons);
        // Only slot 0 is plugged here, so position 0 always finds the slot just plugged.
        opened = std::make_unique<GameDevice>(system, 0);
        opened->SetCapture(&sink, 10);
        return *opened;
    }
};

// Slots 0 and 2 are filled and slot 1 is empty: position 1 must resolve to slot 2, and position 2
// to nothing.
TEST_F(GameDeviceTest, PositionsSkipEmptySlots) {
    fake.Plug(0, "Pad A", STICK_WITH_RUDDER, 4);
    fake.Plug(2, "Pad B", PLAIN_PAD, 4);
    EXPECT_EQ(GameDevice::GetNumberJoysticks(system), 2);
    GameDevice first(system, 0), second(system, 1), third(system, 2);
    EXPECT_EQ(first.GetJoystickId(), 0);
    EXPECT_EQ(first.GetProductName(), "Pad A");
    EXPECT_EQ(second.GetJoystickId(), 2);
    EXPECT_EQ(second.GetProductName(), "Pad B");
    EXPECT_FALSE(third.IsOk());
    // A device at a position with no slot refuses both capture and release by returning false.
    EXPECT_FALSE(third.SetCapture(&sink, 10));
    EXPECT_FALSE(third.ReleaseCapture());
    EXPECT_FALSE(GameDevice(system, 16).IsOk());
}

TEST_F(GameDeviceTest, CapabilitiesFollowTheAxes) {
    fake.Plug(0, "Stick", STICK_WITH_HAT, 40);
    GameDevice device(system, 0);
    ASSERT_TRUE(device.IsOk());
    EXPECT_TRUE(device.HasRudder());
    EXPECT_FALSE(device.HasZ());
    EXPECT_TRUE(device.HasPOV());
    // The map has five entries but only three count as axes, because entries 16 and 17 count as
    // the hat.
    EXPECT_EQ(device.GetNumberAxes(), 3);
    EXPECT_EQ(device.GetXMax(), 65535);
    // With no Z axis in the map, the Z range reads as 0.
    EXPECT_EQ(device.GetZMax(), 0);
    // More than 32 buttons: the device reports none.
    EXPECT_EQ(device.GetNumberButtons(), 0);
    // These bounds match the clamping table in OnlyPeriodsWithinRangeAreTaken.
    EXPECT_EQ(device.GetPollingMin(), 10);
    EXPECT_EQ(device.GetPollingMax(), 1000);
}

TEST_F(GameDeviceTest, ScalingKeepsEndsAndCentre) {
    // Both -32767 and -32768 map to 0, so the one extra negative value below the symmetric range
    // does not go below the scale.
    EXPECT_EQ(GameDevice::ScaleAxis(-32767), 0);
    EXPECT_EQ(GameDevice::ScaleAxis(-32768), 0);
    EXPECT_EQ(GameDevice::ScaleAxis(0), GameDevice::AXIS_CENTRE);
    EXPECT_EQ(GameDevice::ScaleAxis(32767), 65535);
}

// Records flagged RECORD_INIT that wait before capture set the starting state but raise no events.
TEST_F(GameDeviceTest, OpeningStateIsNoChange) {
    fake.Plug(0, "Stick", STICK_WITH_RUDDER, 8);
    fake.Write(0, {GameDeviceFakeFolder::Record(RECORD_AXIS | RECORD_INIT, 0, 32767),
                   GameDeviceFakeFolder::Record(RECORD_BUTTON | RECORD_INIT, 2, 1)});
    GameDevice device(system, 0);
    device.SetCapture(&sink, 10);
    EXPECT_TRUE(sink.Settle().empty());
    EXPECT_EQ(device.GetXPosition(), 65535);
    // Button 2 held at the start sets bit 1 << 2 = 4.
    EXPECT_EQ(device.GetButtonState(), 4);
}

// Button 5 is written before button 2, yet 2 comes first; each event's buttonState holds only the
// changes reported so far (4, then 4 | 32).
TEST_F(GameDeviceTest, TwoButtonsComeLowestFirst) {
    Open("Stick", STICK_WITH_RUDDER, 8);
    fake.Write(0, {GameDeviceFakeFolder::Record(RECORD_BUTTON, 5, 1),
                   GameDeviceFakeFolder::Record(RECORD_BUTTON, 2, 1)});
    auto events = sink.WaitFor(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, GameDeviceEventType::ButtonDown);
    EXPECT_EQ(events[0].buttonChange, 2);
    EXPECT_EQ(events[0].buttonState, 4);
    EXPECT_EQ(events[1].buttonChange, 5);
    EXPECT_EQ(events[1].buttonState, 4 | 32);
    fake.Button(0, 2, false);
    // Releasing button 2 adds a third event; joystick carries the position, here 0.
    events = sink.WaitFor(3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].type, GameDeviceEventType::ButtonUp);
    EXPECT_EQ(events[2].buttonChange, 2);
    EXPECT_EQ(events[2].joystick, 0);
}

// Each Move event carries the axes as applied so far: the first has X at 65535 with Y still
// centred, and Y reaches 0 only in the second.
TEST_F(GameDeviceTest, AxesComeInOrder) {
    GameDevice& device = Open("Stick", STICK_WITH_RUDDER, 8);
    // Y and R first, X last: the report order is still X, Y, R.
    fake.Write(0, {GameDeviceFakeFolder::Record(RECORD_AXIS, 2, 1000),
                   GameDeviceFakeFolder::Record(RECORD_AXIS, 1, -32767),
                   GameDeviceFakeFolder::Record(RECORD_AXIS, 0, 32767)});
    auto events = sink.WaitFor(3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].x, 65535);
    EXPECT_EQ(events[0].y, GameDevice::AXIS_CENTRE);
    EXPECT_EQ(events[1].y, 0);
    EXPECT_EQ(device.GetRudderPosition(), GameDevice::ScaleAxis(1000));
    for (const auto& event : events) EXPECT_EQ(event.type, GameDeviceEventType::Move);
}

// Within one batch the button event comes before the axis move, whatever order the records were
// written in.
TEST_F(GameDeviceTest, AxisMovedWithAButtonIsReportedToo) {
    Open("Stick", STICK_WITH_RUDDER, 8);
    fake.Write(0, {GameDeviceFakeFolder::Record(RECORD_AXIS, 0, 32767),
                   GameDeviceFakeFolder::Record(RECORD_BUTTON, 0, 1)});
    auto events = sink.WaitFor(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, GameDeviceEventType::ButtonDown);
    EXPECT_EQ(events[1].type, GameDeviceEventType::Move);
    EXPECT_EQ(events[1].x, 65535);
}

// With 40 buttons, presses of buttons 0 and 31 raise no events, while the axis move shows the
// device is still being read.
TEST_F(GameDeviceTest, ManyButtonsReportNoButtons) {
    Open("Dance mat", STICK_WITH_RUDDER, 40);
    fake.Button(0, 0, true);
    fake.Button(0, 31, true);
    fake.Axis(0, 0, -32767);  // proves the device is live
    // WaitFor returns once the move arrives; Settle then waits a further 80 ms so that any late
    // button event would still be counted.
    auto events = sink.WaitFor(1);
    events = sink.Settle();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, GameDeviceEventType::Move);
}

// Without a rudder, only X, Y and Z and the first four buttons are reported; Z changes come as
// ZMove, after the button event.
TEST_F(GameDeviceTest, WithoutRudderOnlyXYZAndFourButtons) {
    fake.Plug(0, "Pad", {0, 1, 2, 3}, 8);  // X, Y, Z, U
    GameDevice device(system, 0);
    device.SetCapture(&sink, 10);
    fake.Button(0, 4, true);  // button 5: not reported
    fake.Axis(0, 3, 32767);   // U: not reported
    fake.Axis(0, 2, -32767);  // Z
    fake.Button(0, 3, true);  // button 4
    // The Settle after WaitFor(2) makes a late event for U or button 5 show up as a third event.
    auto events = sink.WaitFor(2);
    events = sink.Settle();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, GameDeviceEventType::ButtonDown);
    EXPECT_EQ(events[0].buttonChange, 3);
    EXPECT_EQ(events[1].type, GameDeviceEventType::ZMove);
    EXPECT_EQ(events[1].z, 0);
}

// Hat changes come as Move events and update the POV reading: 9000 for right, and 13500 for right
// and down together.
TEST_F(GameDeviceTest, CentredHatIsNotReported) {
    GameDevice& device = Open("Stick", STICK_WITH_HAT, 8);
    fake.Axis(0, 3, 32767);  // hat right
    auto events = sink.WaitFor(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, GameDeviceEventType::Move);
    EXPECT_EQ(device.GetPOVCTSPosition(), 9000);
    fake.Axis(0, 4, 32767);  // and down
    sink.WaitFor(2);
    EXPECT_EQ(device.GetPOVCTSPosition(), 13500);
    fake.Write(0, {GameDeviceFakeFolder::Record(RECORD_AXIS, 3, 0),
                   GameDeviceFakeFolder::Record(RECORD_AXIS, 4, 0)});
    // Settle returns every event so far: two means that centring the hat added none, and the POV
    // reading keeps its last direction.
    EXPECT_EQ(sink.Settle().size(), 2u);
    EXPECT_EQ(device.GetPOVCTSPosition(), 13500);
}

TEST_F(GameDeviceTest, SmallMovesBelowTheThresholdAreNotReported) {
    GameDevice& device = Open("Stick", STICK_WITH_RUDDER, 8);
    device.SetMovementThreshold(1000);
    EXPECT_EQ(device.GetMovementThreshold(), 1000);
    // Changes smaller than the threshold raise no event; the larger move that follows raises one.
    fake.Axis(0, 0, 500);  // 500 on the program's scale: within the threshold
    EXPECT_TRUE(sink.Settle().empty());
    fake.Axis(0, 0, 2000);
    auto events = sink.WaitFor(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].x, GameDevice::ScaleAxis(2000));
    // Capturing with 0 clears the threshold; releasing brings it back.
    device.SetCapture(&sink, 0);
    EXPECT_EQ(device.GetMovementThreshold(), 0);
    device.ReleaseCapture();
    EXPECT_EQ(device.GetMovementThreshold(), 1000);
}

// Asking below the minimum gives period 0 but SetCapture still returns true; above the maximum, or
// 0 or negative, gives 1000. Repeated captures without a release all succeed, and a release sets
// the period back to 0.
TEST_F(GameDeviceTest, OnlyPeriodsWithinRangeAreTaken) {
    fake.Plug(0, "Stick", STICK_WITH_RUDDER, 8);
    GameDevice device(system, 0);
    const struct {
        int asked, expected;
    } cases[] = {{5, 0}, {10, 10}, {1000, 1000}, {1001, 1000}, {0, 1000}, {-3, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_TRUE(device.SetCapture(&sink, c.asked));
        EXPECT_EQ(device.GetPollingPeriod(), c.expected);
    }
    device.ReleaseCapture();
    EXPECT_EQ(device.GetPollingPeriod(), 0);
}

TEST_F(GameDeviceTest, ChangesReadTogetherAreReportedInThatPoll) {
    fake.Plug(0, "Stick", STICK_WITH_RUDDER, 8);
    GameDevice device(system, 0);
    // The longest period: a change left for a later poll would wait a second.
    device.SetCapture(&sink, GameDevice::POLLING_MAX);
    fake.Write(0, {GameDeviceFakeFolder::Record(RECORD_BUTTON, 4, 1),
                   GameDeviceFakeFolder::Record(RECORD_BUTTON, 3, 1),
                   GameDeviceFakeFolder::Record(RECORD_AXIS, 1, 32767)});
    // This wait ensures button 0 is pressed only after the first poll has reported.
    ASSERT_FALSE(sink.WaitFor(1).empty());
    // Button 1 comes after the first report: had the poll left the other
    // changes for later, the next poll would report button 1 (the lowest)
    // before them.
    fake.Button(0, 0, true);
    const auto events = sink.WaitFor(4);
    ASSERT_EQ(events.size(), 4u);
    // Buttons 3 and 4 come lowest first, then the Y move from the same batch, then button 0 from a
    // later poll; the final state holds bits 0, 3 and 4 (1 | 8 | 16).
    const struct {
        GameDeviceEventType type;
        int buttonChange;
    } expected[] = {{GameDeviceEventType::ButtonDown, 3},
                    {GameDeviceEventType::ButtonDown, 4},
                    {GameDeviceEventType::Move, 0},
                    {GameDeviceEventType::ButtonDown, 0}};
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].type, expected[i].type);
        EXPECT_EQ(events[i].buttonChange, expected[i].buttonChange);
    }
    EXPECT_EQ(events[2].y, 65535);
    EXPECT_EQ(events[3].buttonState, 1 | 8 | 16);
}

// The device is unplugged while captured: one gone notice names position and product, and the
// press made before it is still delivered once.
TEST_F(GameDeviceTest, UnpluggedDeviceClosesOnceAndCanBeOpenedAgain) {
    fake.Plug(0, "Stick", STICK_WITH_RUDDER, 8);
    {
        GameDevice device(system, 0);
        device.SetCapture(&sink, 10);
        fake.Button(0, 0, true);
        fake.Unplug(0);
        EXPECT_EQ(sink.WaitForGone(), std::vector<std::string>{"0 Stick"});
        EXPECT_EQ(sink.WaitFor(1).size(), 1u);  // what came before still counts
        EXPECT_TRUE(device.IsGone());
        // Once the device is gone, the count no longer includes the empty slot.
        EXPECT_EQ(GameDevice::GetNumberJoysticks(system), 0);
        EXPECT_EQ(sink.Settle().size(), 1u);
    }
    // The first device was destroyed when its block ended; after a replug, a new device at
    // position 0 captures into a fresh sink and reports the new press.
    fake.Plug(0, "Stick", STICK_WITH_RUDDER, 8);
    GameDevice again(system, 0);
    RecordingGameDeviceSink second;
    ASSERT_TRUE(again.SetCapture(&second, 10));
    fake.Button(0, 1, true);
    auto events = second.WaitFor(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].buttonChange, 1);
}

}  // namespace
