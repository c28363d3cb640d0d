// The player's scene in numbers: where notes stand on the road, the columns,
// the colours, the camera's view and the buttons along the bottom edge.

#include <gtest/gtest.h>

#include "playback/player/PlayerScene.h"

namespace {

using namespace PlayerScene;

TEST(PlayerScene, NotesTravelTheRoadInTwelveAndAHalfSecondsAtTheStartSpeed) {
    EXPECT_FLOAT_EQ(NoteY(START_SPEED, 0, 12500, 0), ROAD_LENGTH);
    EXPECT_FLOAT_EQ(NoteY(START_SPEED, 0, 20000, 7500), ROAD_LENGTH);
    EXPECT_FLOAT_EQ(NoteY(START_SPEED, 0, 5000, 5000), 0.0f);
    // Behind the hit line once passed.
    EXPECT_LT(NoteY(START_SPEED, 0, 5000, 5100), 0.0f);
    // A latency of 50 ms brings every note to the hit line 50 ms early.
    EXPECT_FLOAT_EQ(NoteY(START_SPEED, 50, 5000, 4950), 0.0f);
    EXPECT_FLOAT_EQ(NoteY(0.015f, 0, 2000, 1000), 15.0f);
}

TEST(PlayerScene, OnlyThePartOfABarOnTheRoadIsDrawn) {
    struct Case {
        float y;
        bool shown;
        float bottom, top;
    };
    const Case cases[] = {{8.0f, true, 7.9f, 8.1f},     {0.05f, true, 0.0f, 0.15f},
                          {-0.05f, true, 0.0f, 0.05f},   {-0.1f, false, 0, 0},
                          {-8.0f, false, 0, 0},           {99.95f, true, 99.85f, 100.0f},
                          {100.1f, false, 0, 0},          {250.0f, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        float bottom = -1, top = -1;
        ASSERT_EQ(BarOnRoad(c.y, bottom, top), c.shown);
        if (!c.shown) continue;
        EXPECT_FLOAT_EQ(bottom, c.bottom);
        EXPECT_FLOAT_EQ(top, c.top);
    }
    // A kick played a second ago would stand under the buttons.
    double x = 0, y = 0;
    ASSERT_TRUE(ProjectToScreen(Camera{}, 0, NoteY(START_SPEED, 0, 0, 1000), 0, 700, 600, x, y));
    EXPECT_GT(y, 600 - 23);
}

TEST(PlayerScene, ColumnsShareTheRoadInDrumTypeOrder) {
    ColumnMap map{};
    EXPECT_EQ(ColumnCount(map), 0);
    map[3] = 1;  // Hi-Hat
    map[4] = 2;  // Snare 1
    ASSERT_EQ(ColumnCount(map), 2);
    const float width = ROAD_WIDTH / 2;
    EXPECT_FLOAT_EQ(ColumnSpan(1, width).left, -5.0f);
    EXPECT_FLOAT_EQ(ColumnSpan(1, width).right, 0.0f);
    EXPECT_FLOAT_EQ(ColumnSpan(2, width).left, 0.0f);
    EXPECT_FLOAT_EQ(ColumnSpan(2, width).right, 5.0f);
}

TEST(PlayerScene, StartCameraShowsTheHitLineLowAndTheRoadRecedingToTheMiddle) {
    const Camera camera;
    double x, y, farX, farY;
    ASSERT_TRUE(ProjectToScreen(camera, 0, 0, 0, 700, 600, x, y));
    ASSERT_TRUE(ProjectToScreen(camera, 0, ROAD_LENGTH, 0, 700, 600, farX, farY));
    EXPECT_NEAR(x, 350.0, 0.01);
    EXPECT_GT(y, 0.8 * 600);
    EXPECT_LT(y, 600);
    EXPECT_NEAR(farX, 350.0, 0.01);
    EXPECT_LT(farY, y);
    // The road narrows with distance.
    double left, right, farLeft, farRight, ignored;
    ProjectToScreen(camera, ROAD_LEFT, 0, 0, 700, 600, left, ignored);
    ProjectToScreen(camera, ROAD_RIGHT, 0, 0, 700, 600, right, ignored);
    ProjectToScreen(camera, ROAD_LEFT, ROAD_LENGTH, 0, 700, 600, farLeft, ignored);
    ProjectToScreen(camera, ROAD_RIGHT, ROAD_LENGTH, 0, 700, 600, farRight, ignored);
    EXPECT_GT(right - left, 4 * (farRight - farLeft));
    // A canvas without area shows nothing.
    EXPECT_FALSE(ProjectToScreen(camera, 0, 0, 0, 700, 0, x, y));
}

TEST(PlayerScene, ButtonsTakeClicksStrictlyInsideThem) {
    const int height = 600;  // the buttons' tops at 577
    struct Case {
        int x, y;
        Button button;
    };
    const Case cases[] = {
        {1, 578, LOAD_BUTTON},       {51, 599, LOAD_BUTTON},  {52, 590, BUTTONS},
        {53, 590, PLAY_BUTTON},      {130, 590, STOP_BUTTON}, {200, 590, EDITOR_BUTTON},
        {339, 590, SETTINGS_BUTTON}, {340, 590, BUTTONS},     {10, 577, BUTTONS},
        {10, 600, BUTTONS},          {0, 590, BUTTONS},       {300, 300, BUTTONS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(ButtonAt(c.x, c.y, height), c.button);
    }
    EXPECT_EQ(ButtonPlaces()[EDITOR_BUTTON].x, 156);
    EXPECT_EQ(ButtonPlaces()[SETTINGS_BUTTON].x, 248);
}

}  // namespace
