// The averages the velocity and position view draws, from rings filled the
// way the engine fills them: row = velocity (or position), one column per
// resolved hit, 0 an empty entry.

#include "dialogs/VelocityAverages.h"

#include <gtest/gtest.h>

namespace {

constexpr int NONE = HistoryAverages::NONE;

class VelocityAveragesTest : public ::testing::Test {
protected:
    // One resolved hit in column `column` of both rings.
    void Hit(int column, int velocity, int position) {
        positions[velocity][column] = static_cast<uint8_t>(position);
        velocities[position][column] = static_cast<uint8_t>(velocity);
    }

    HistoryRing positions = HistoryRing::Make();
    HistoryRing velocities = HistoryRing::Make();
};

TEST_F(VelocityAveragesTest, TwoHitsOfOneVelocityAverageTheirPositions) {
    Hit(0, 100, 40);
    Hit(1, 100, 60);
    const HistoryAverages averages = ComputeHistoryAverages(positions, velocities);
    EXPECT_EQ(averages.positionOfVelocity[100], 50);
    EXPECT_EQ(averages.velocityAtPosition[40], 100);
    EXPECT_EQ(averages.velocityAtPosition[60], 100);
    for (int k = 0; k < HistoryAverages::SHOWN; ++k) {
        SCOPED_TRACE(k);
        if (k != 100) {
            EXPECT_EQ(averages.positionOfVelocity[k], NONE);
        }
        if (k != 40 && k != 60) {
            EXPECT_EQ(averages.velocityAtPosition[k], NONE);
        }
    }
}

TEST_F(VelocityAveragesTest, EmptyEntriesCountForNothingAndTheAverageRoundsDown) {
    // A hit at position 0 leaves an entry that reads as empty: it does not
    // pull the velocity's average down.
    Hit(0, 90, 0);
    Hit(1, 90, 10);
    Hit(2, 90, 21);
    Hit(999, 90, 30);  // the last column counts like any other
    const HistoryAverages averages = ComputeHistoryAverages(positions, velocities);
    EXPECT_EQ(averages.positionOfVelocity[90], 20);  // 61 / 3
    EXPECT_EQ(averages.velocityAtPosition[0], 90);
}

TEST_F(VelocityAveragesTest, AFullRowOfLoudHitsDoesNotOverflow) {
    for (int column = 0; column < HistoryRing::COLUMNS; ++column) Hit(column, 126, 127);
    const HistoryAverages averages = ComputeHistoryAverages(positions, velocities);
    EXPECT_EQ(averages.positionOfVelocity[126], 127);
    // Position 127 has no column of its own.
    EXPECT_EQ(HistoryRowAverage(velocities, 127), 126);
    EXPECT_EQ(averages.velocityAtPosition[126], NONE);
}

TEST_F(VelocityAveragesTest, ATrackWithoutRingsOrHitsHasNoAverages) {
    const HistoryRing none;
    for (const HistoryAverages& averages :
         {ComputeHistoryAverages(none, none), ComputeHistoryAverages(positions, velocities)}) {
        for (int k = 0; k < HistoryAverages::SHOWN; ++k) {
            EXPECT_EQ(averages.positionOfVelocity[k], NONE);
            EXPECT_EQ(averages.velocityAtPosition[k], NONE);
        }
    }
    EXPECT_EQ(HistoryRowAverage(positions, -1), NONE);
    EXPECT_EQ(HistoryRowAverage(positions, HistoryRing::ROWS), NONE);
}

}  // namespace
