#pragma once
// What the Trigger settings window does to a track record, without the
// window: the pre-gain offset, the two-thumb dynamics sliders, the output
// modes, the zone count and the slot tables of the output editors. The
// callers hold the engine lock where a rule writes several fields.

#include <string>

class TrackRecord;

namespace TriggerRules {

// The label under the pre-gain knob: 0..1000 -> -127..127.
int PreGainOffset(int preGain);

// A two-thumb slider (compressor, cut-off): the low thumb stays below the
// high one and both stay within 0..127.
struct ThumbPair {
    int low = 0;
    int high = 127;
};
// Thumb 0 (low) or 1 (high) moved to v: the pair to store and show.
ThumbPair MoveThumb(ThumbPair pair, int thumb, int v);

// The output modes in the order of their radio buttons.
enum class OutputMode {
    Basic,
    Alternating,
    CCControlled,
    VelocityControlled,
    ZoneControlled,
    Sequence
};
// Sets the flags of the mode for zone z (0..2): a per-zone mode clears the
// other flags of z and zone-controlled output; zone-controlled output clears
// the per-zone flags of every zone.
void ApplyOutputMode(TrackRecord& record, int zone, OutputMode mode);
// The mode shown for zone z: the last set flag in radio order (Basic when
// none is set).
OutputMode ShownOutputMode(const TrackRecord& record, int zone);

// A new zone count (1..3); one zone also ends zone-controlled output and
// gives zone 1 basic output.
void ApplyZoneCount(TrackRecord& record, int count);

// Slot tables of the output editors: rows 0 and 1 are always in use; row r
// (2..9) is in use while enabled[r] is set and every row before it is.
constexpr int SLOT_ROWS = 10;
// Clears every row from 2 on that follows a row not in use, as the editor's
// chained check boxes do when they show the table.
void ChainSlots(bool* enabled);
// The thumbs of a threshold slider: the set entries of enabled in a row from
// index 1 (0 when enabled[1] is clear).
int ThumbCount(const bool* enabled);
// The range label of row r (0..9) of a threshold editor: "1-62", "63-127".
std::string RangeLabel(int row, const int* thresholds, const bool* enabled);

}  // namespace TriggerRules
