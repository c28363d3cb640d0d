/*
 * Free functions with no shared state, each working only on its arguments: they map the pre-gain
 * value, keep two slider thumbs apart, switch a TrackRecord's output-mode flags and zone count,
 * and derive slot chaining, thumb counts and range labels.
 */
#include "tracks/TriggerRules.h"

#include "engine/TrackRecord.h"

#include <algorithm>

namespace TriggerRules {

namespace {
constexpr int VALUE_MAX = 127;
}  // namespace

int PreGainOffset(int preGain) {
    // Integer division truncates, so 0 gives -127, 500 gives 0 and 1000 gives 127.
    return preGain * 254 / 1000 - 127;
}

ThumbPair MoveThumb(ThumbPair pair, int thumb, int v) {
    // A thumb that runs into the other stops one short of it; at the ends of
    // the range the other one gives way, so neither ever leaves 0..127.
    if (thumb == 0) {
        // With high 127 and v 200, min gives 126 and high stays 127.
        pair.low = std::clamp(std::min(v, pair.high - 1), 0, VALUE_MAX - 1);
        if (pair.high <= pair.low) pair.high = pair.low + 1;
    } else {
        // Any thumb number other than 0 moves the high thumb. With low 50 and v 20, max gives 51.
        pair.high = std::clamp(std::max(v, pair.low + 1), 1, VALUE_MAX);
        if (pair.low >= pair.high) pair.low = pair.high - 1;
    }
    return pair;
}

void ApplyOutputMode(TrackRecord& record, int zone, OutputMode mode) {
    // Zone-controlled output is one flag for the whole record, so zone is not read on this path.
    if (mode == OutputMode::ZoneControlled) {
        for (int z = 0; z < TrackRecord::ZONES; ++z) {
            record.basicOutput[z] = false;
            record.alternatingOutput[z] = false;
            record.ccControlledOutput[z] = false;
            record.velocityControlledOutput[z] = false;
            record.sequenceOutput[z] = false;
        }
        record.zoneControlledOutput = true;
        return;
    }
    // Only this zone's flags change; other zones keep theirs.
    record.basicOutput[zone] = mode == OutputMode::Basic;
    record.alternatingOutput[zone] = mode == OutputMode::Alternating;
    record.ccControlledOutput[zone] = mode == OutputMode::CCControlled;
    record.velocityControlledOutput[zone] = mode == OutputMode::VelocityControlled;
    record.sequenceOutput[zone] = mode == OutputMode::Sequence;
    record.zoneControlledOutput = false;
}

OutputMode ShownOutputMode(const TrackRecord& record, int zone) {
    OutputMode shown = OutputMode::Basic;
    const bool flags[] = {record.basicOutput[zone],        record.alternatingOutput[zone],
                          record.ccControlledOutput[zone], record.velocityControlledOutput[zone],
                          record.zoneControlledOutput,     record.sequenceOutput[zone]};
    // Flag order matches the enum values, so k converts directly; basic and sequence both set
    // shows Sequence.
    for (int k = 0; k < 6; ++k)
        if (flags[k]) shown = static_cast<OutputMode>(k);
    return shown;
}

void ApplyZoneCount(TrackRecord& record, int count) {
    record.zoneCount = std::clamp(count, 1, TrackRecord::ZONES);
    if (record.zoneCount == 1) {
        record.zoneControlledOutput = false;
        record.basicOutput[0] = true;
    }
}

void ChainSlots(bool* enabled) {
    bool chained = true;
    // From the first clear row on, every row is cleared: rows 2..4 T,F,T become T,F,F.
    for (int row = 2; row < SLOT_ROWS; ++row) {
        chained = chained && enabled[row];
        enabled[row] = chained;
    }
}

int ThumbCount(const bool* enabled) {
    int count = 0;
    // Counts only up to the first clear entry: enabled[1..3] set and [4] clear gives 3.
    for (int i = 1; i < SLOT_ROWS && enabled[i]; ++i) ++count;
    return count;
}

std::string RangeLabel(int row, const int* thresholds, const bool* enabled) {
    if (row == 0) return "1-" + std::to_string(thresholds[0] - 1);
    const int i = row - 1;
    // With thresholds {63, 100}, row 1 reads "63-99" if enabled[2] is set, else "63-127"; row 9
    // always ends at 127.
    const bool nextInUse = i + 2 < SLOT_ROWS && enabled[i + 2];
    return std::to_string(thresholds[i]) + "-" +
           (nextInUse ? std::to_string(thresholds[i + 1] - 1) : std::string("127"));
}

}  // namespace TriggerRules
