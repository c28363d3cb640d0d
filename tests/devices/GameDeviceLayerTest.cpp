// The game-device layer against a folder of fake devices: opening by product
// name, the signals that buttons and axes become, the axis limits, the
// converter pad and calibration.

#include "GameDeviceFakeFolder.h"
#include "GameDeviceTestRig.h"

#include <gtest/gtest.h>

namespace {

// Axis numbers 0, 1 and 2 carry ABS codes 0, 1 and 5, which the signals name 'X', 'Y' and 'R'.
const std::vector<int> STICK = {0, 1, 5};  // X, Y, R
// The hat codes 16 and 17 become axis numbers 3 and 4.
const std::vector<int> STICK_WITH_HAT = {0, 1, 5, 16, 17};
const std::vector<int> PAD = {0, 1};  // X, Y

class GameDeviceLayerTest : public ::testing::Test {
protected:
    GameDeviceFakeFolder fake;
    // Declared after fake, so it is built from the folder and destroyed before the pipes close.
    TestLayer layer{fake.Folder()};
    std::vector<std::string> statusLines;

    void SetUp() override {
        layer.SetStatusSink([this](const std::string& text) { statusLines.push_back(text); });
    }
    // Plugs one device into slot 0 and opens it by its name.
    void OpenOne(const std::string& name, const std::vector<int>& axmap, int buttons) {
        fake.Plug(0, name, axmap, buttons);
        layer.SetDevices({name});
    }
    // Moves an axis so that it reads `position` on the 0..65535 scale.
    void MoveTo(int id, int axisNumber, int position) {
        fake.Axis(id, axisNumber, DeviceValueFor(position));
    }
};

// Slot 2 is empty. Names come in slot order, and repeated names are kept.
TEST_F(GameDeviceLayerTest, ListsPresentDevicesWithRepeatedNames) {
    fake.Plug(0, "Pad", PAD, 4);
    fake.Plug(1, "Stick", STICK, 4);
    fake.Plug(3, "Pad", PAD, 4);
    EXPECT_EQ(layer.GetDeviceNames(), (std::vector<std::string>{"Pad", "Stick", "Pad"}));
}

TEST_F(GameDeviceLayerTest, SameNameOpensOncePerListing) {
    fake.Plug(0, "Pad", PAD, 4);
    fake.Plug(1, "Stick", STICK, 4);
    fake.Plug(3, "Pad", PAD, 4);
    // "Missing" is skipped. A single "Pad" opens only the first Pad, at slot 0.
    layer.SetDevices({"Pad", "Missing"});
    ASSERT_EQ(layer.OpenCount(), 1);
    EXPECT_EQ(layer.OpenDevice(0)->GetJoystickId(), 0);
    EXPECT_EQ(layer.GetOpenNames(), std::vector<std::string>{"Pad"});
    // A second "Pad" takes the next unused Pad, at slot 3. Open devices follow the requested
    // order, so Stick is at index 2.
    layer.SetDevices({"Pad", "Pad", "Stick"});
    ASSERT_EQ(layer.OpenCount(), 3);
    EXPECT_EQ(layer.OpenDevice(0)->GetJoystickId(), 0);
    EXPECT_EQ(layer.OpenDevice(1)->GetJoystickId(), 3);
    EXPECT_EQ(layer.OpenDevice(2)->GetJoystickId(), 1);
    // Device index travels in the first byte: the second "Pad" is device 1.
    fake.Button(3, 2, true);
    auto sent = layer.WaitForSignals(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{1, 3, 64}));
    EXPECT_EQ(layer.Names()[0], "Pad");
    layer.SetDevices({});
    EXPECT_EQ(layer.OpenCount(), 0);
    EXPECT_EQ(layer.GetJoyMaxX(), 0);
}

TEST_F(GameDeviceLayerTest, ButtonsAndAxesBecomeSignals) {
    OpenOne("Stick", STICK, 8);
    fake.Button(0, 2, true);
    fake.Button(0, 2, false);
    // Waits for both button signals first, so that the axis signals come after them in order.
    layer.WaitForSignals(2);
    fake.Axis(0, 1, 32767);   // Y to its high end
    fake.Axis(0, 2, -32767);  // R to its low end
    fake.Axis(0, 0, 0);       // X stays centred: nothing
    auto sent = layer.WaitForSignals(4);
    // Settle after the wait would catch an extra signal, so the size check proves that X, which
    // never left centre, sent nothing.
    sent = layer.Settle();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], (Bytes{0, 3, 64}));
    EXPECT_EQ(sent[1], (Bytes{0, 3, 0}));
    EXPECT_EQ(sent[2], (Bytes{0, 'Y', 127}));
    EXPECT_EQ(sent[3], (Bytes{0, 'R', 0}));
}

TEST_F(GameDeviceLayerTest, CentredAxisSendsTheCentreValue) {
    OpenOne("Stick", STICK, 8);
    fake.Axis(0, 0, 32767);
    // The axis is sent again on its return because its value changed.
    fake.Axis(0, 0, 0);
    auto sent = layer.WaitForSignals(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], (Bytes{0, 'X', 62}));
}

TEST_F(GameDeviceLayerTest, AxisInTheSamePollAsAButtonIsSent) {
    OpenOne("Stick", STICK, 8);
    fake.Write(0, {GameDeviceFakeFolder::Record(RECORD_AXIS, 1, 32767),
                   GameDeviceFakeFolder::Record(RECORD_BUTTON, 0, 1)});
    auto sent = layer.WaitForSignals(2);
    ASSERT_EQ(sent.size(), 2u);
    // The button signal comes first even though its record followed the axis record in the same
    // write.
    EXPECT_EQ(sent[0], (Bytes{0, 1, 64}));
    EXPECT_EQ(sent[1], (Bytes{0, 'Y', 127}));
}

TEST_F(GameDeviceLayerTest, SignalsLeaveWhileTheGuiIsBlocked) {
    OpenOne("Stick", STICK, 8);
    const auto testThread = std::this_thread::get_id();
    std::vector<std::string> shown;
    layer.SetCalibrationView([&](int axis, bool maximum, const std::string& text) {
        // The options dialog's fields belong to the GUI thread.
        EXPECT_EQ(std::this_thread::get_id(), testThread);
        shown.push_back(std::string(1, "XYZRUV"[axis]) + (maximum ? " max " : " min ") + text);
    });
    layer.StartCalibration();
    // Two buttons pressed together and a move, while the GUI runs nothing.
    fake.Write(0, {GameDeviceFakeFolder::Record(RECORD_BUTTON, 1, 1),
                   GameDeviceFakeFolder::Record(RECORD_BUTTON, 0, 1),
                   GameDeviceFakeFolder::Record(RECORD_AXIS, 1, 32767)});
    // All three signals arrive with the GUI blocked, while the calibration text stays queued for
    // the GUI thread.
    const auto sent = layer.WaitForSignalsGuiBlocked(3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], (Bytes{0, 1, 64}));
    EXPECT_EQ(sent[1], (Bytes{0, 2, 64}));
    EXPECT_EQ(sent[2], (Bytes{0, 'Y', 127}));
    // What the user sees waits for the GUI.
    EXPECT_TRUE(shown.empty());
    layer.Settle();
    EXPECT_EQ(shown, std::vector<std::string>{"Y max 65535"});
}

TEST_F(GameDeviceLayerTest, NothingIsSentOnceTheDevicesAreClosed) {
    OpenOne("Stick", STICK, 8);
    // A drummer still playing while the program shuts down: closing waits
    // for the polling thread, so nothing reaches the engine afterwards.
    std::vector<JoystickRecord> roll;
    // 400 records: a press and a release for each of button numbers 0 to 3 in turn.
    for (int i = 0; i < 200; ++i) {
        roll.push_back(GameDeviceFakeFolder::Record(RECORD_BUTTON, i % 4, 1));
        roll.push_back(GameDeviceFakeFolder::Record(RECORD_BUTTON, i % 4, 0));
    }
    fake.Write(0, roll);
    layer.WaitForSignalsGuiBlocked(1);
    layer.CloseAll();
    const std::size_t atClose = layer.Sent().size();
    // Settle must add nothing after close: the count taken at close is final.
    EXPECT_EQ(layer.Settle().size(), atClose);
    EXPECT_EQ(layer.OpenCount(), 0);
}

TEST_F(GameDeviceLayerTest, DrumScalesAgainstTenThousand) {
    OpenOne("DRUM", STICK, 8);
    // The name "DRUM" gives limits of 10000 instead of the device's full range.
    EXPECT_EQ(layer.GetJoyMaxX(), 10000);
    EXPECT_EQ(layer.GetJoyMaxR(), 10000);
    MoveTo(0, 0, 65535);
    MoveTo(0, 0, 5000);
    auto sent = layer.WaitForSignals(2);
    ASSERT_EQ(sent.size(), 2u);
    // 65535 is past 10000 and clamps to 127. 5000 * 127 / 10000 = 63.5 becomes 63.
    EXPECT_EQ(sent[0], (Bytes{0, 'X', 127}));
    EXPECT_EQ(sent[1], (Bytes{0, 'X', 63}));
}

TEST_F(GameDeviceLayerTest, LimitsClampWithoutHidingLaterMoves) {
    OpenOne("Stick", STICK, 8);
    layer.SetJoyMinX(1000);
    layer.SetJoyMaxX(9000);
    MoveTo(0, 0, 500);
    auto sent = layer.WaitForSignals(1);
    ASSERT_EQ(sent.size(), 1u);
    // 500 clamps up to the minimum of 1000. 1000 * 100 / 9000 = 11, 11 * 127 = 1397, and 1397 /
    // 100 = 13.
    EXPECT_EQ(sent[0], (Bytes{0, 'X', 1000 * 100 / 9000 * 127 / 100}));
    // The clamped X is not what the device reads: a Y move must still be a Y move.
    MoveTo(0, 1, 65535);
    layer.WaitForSignals(2);
    MoveTo(0, 0, 20000);
    sent = layer.WaitForSignals(3);
    sent = layer.Settle();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], (Bytes{0, 'Y', 127}));
    // 20000 is past the maximum of 9000 and clamps to 127.
    EXPECT_EQ(sent[2], (Bytes{0, 'X', 127}));
}

TEST_F(GameDeviceLayerTest, HatTurnSendsNothing) {
    OpenOne("Stick", STICK_WITH_HAT, 8);
    // Axis 3 carries hat code 16, so only the button produces a signal.
    fake.Axis(0, 3, 32767);
    fake.Button(0, 0, true);
    auto sent = layer.WaitForSignals(1);
    sent = layer.Settle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0, 1, 64}));
}

TEST_F(GameDeviceLayerTest, ConverterPadIsFourButtonsAndLosesNoRelease) {
    OpenOne("TWIN PS TO PC CONVERTER", PAD, 12);
    const struct {
        int axis, value;
        std::vector<Bytes> expected;
    } steps[] = {
        {0, -32767, {{0, 1, 64}}},
        {0, 0, {{0, 1, 0}}},
        {0, 0, {}},  // no change, no report
        {1, 32767, {{0, 4, 64}}},
        {1, 0, {{0, 4, 0}}},
        // Straight from one end to the other: the first end is released.
        {0, -32767, {{0, 1, 64}}},
        {0, 32767, {{0, 1, 0}, {0, 6, 64}}},
        {0, 0, {{0, 6, 0}}},
        {1, -32767, {{0, 5, 64}}},
        {1, 0, {{0, 5, 0}}},
    };
    std::size_t total = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.axis) + " " + std::to_string(step.value));
        fake.Axis(0, step.axis, step.value);
        const std::size_t before = total;
        total += step.expected.size();
        // With no signal expected, Settle waits for quiet and shows that none came. Otherwise the
        // test waits for the running total.
        auto sent = step.expected.empty() ? layer.Settle() : layer.WaitForSignals(total);
        ASSERT_EQ(sent.size(), total);
        // Compares only the signals that this step added.
        EXPECT_EQ(std::vector<Bytes>(sent.begin() + before, sent.end()), step.expected);
    }
}

TEST_F(GameDeviceLayerTest, CalibrationShowsEachNewExtreme) {
    OpenOne("Stick", STICK, 8);
    std::vector<std::string> shown;
    layer.SetCalibrationView([&](int axis, bool maximum, const std::string& text) {
        shown.push_back(std::string(1, "XYZRUV"[axis]) + (maximum ? " max " : " min ") + text);
    });
    layer.ResetCalibration();
    layer.StartCalibration();
    // The first reading, 30000, sets both the minimum and the maximum. 20000 is a new minimum,
    // 25000 lies inside the range and shows nothing, and 10 is a new minimum.
    for (int position : {30000, 20000, 25000, 10}) MoveTo(0, 0, position);
    layer.WaitForSignals(4);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"X min 30000", "X max 30000", "X min 20000", "X min 10"}));
    EXPECT_EQ(layer.ObservedMin(AXIS_X), 10);
    layer.StopCalibration();
    MoveTo(0, 0, 5);
    // The fifth signal is still sent, but once calibration has stopped nothing more is shown.
    layer.WaitForSignals(5);
    EXPECT_EQ(shown.size(), 4u);
}

TEST_F(GameDeviceLayerTest, ReopenKeepsLimitsAndTakesTheNewPeriod) {
    OpenOne("Stick", STICK, 8);
    EXPECT_EQ(layer.OpenDevice(0)->GetPollingPeriod(), 10);
    layer.SetJoyMaxY(4000);
    layer.joystickPollSpeed = 5;
    layer.Reopen();
    ASSERT_EQ(layer.OpenCount(), 1);
    EXPECT_EQ(layer.GetJoyMaxY(), 4000);
    // Speed 5 gives a period of 0 here. Reopening applies it, while the Y limit set before
    // survives.
    EXPECT_EQ(layer.OpenDevice(0)->GetPollingPeriod(), 0);
}

TEST_F(GameDeviceLayerTest, UnpluggedDeviceTellsOnceAndReopens) {
    OpenOne("Stick", STICK, 8);
    fake.Button(0, 0, true);
    layer.WaitForSignals(1);
    fake.Unplug(0);
    layer.Settle();
    // The disconnection is reported once, not again on later polls.
    EXPECT_EQ(statusLines, std::vector<std::string>{"Game device \"Stick\" was disconnected"});
    fake.Plug(0, "Stick", STICK, 8);
    layer.Reopen();
    ASSERT_EQ(layer.OpenCount(), 1);
    fake.Button(0, 1, true);
    auto sent = layer.WaitForSignals(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], (Bytes{0, 2, 64}));
    // Reopening adds no status line, and the button after replugging is sent as {0, 2, 64}.
    EXPECT_EQ(statusLines.size(), 1u);
}

}  // namespace
