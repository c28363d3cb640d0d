#pragma once
// One track of the kit: its kind, the settings that kit files save and the
// settings dialogs edit, and the run-time state that only the engine writes.
// A plain structure of public fields; every part reads and writes it directly.
//
// Copying a record (construction or assignment) copies every setting and the
// run-time state, but not the two hit-history rings: a copy
// has no rings, and an assigned record keeps its own. Only moving a record
// carries its rings. So snapshots and dialog backups stay small, and the
// engine's rings are never copied.

#include "engine/HistoryRing.h"

#include <cstdint>
#include <string>
#include <vector>

// Kinds of track held in TrackRecord::type.
enum TrackType { TRACK_EMPTY = 0, TRACK_TRIGGER = 1, TRACK_MIDICC = 2 };

// One control point of a zone's velocity curve, in curve-editor pixels.
struct CurvePoint {
    int32_t x = 0;
    int32_t y = 0;
};

class TrackRecord {
public:
    static constexpr int ZONES = 3;         // per-zone fields: element 0 is zone 1
    static constexpr int SLOTS = 100;       // slot tables of the output modes
    static constexpr int CURVE_SIZE = 127;  // output velocity for input v at v - 1
    static constexpr int SENT_TIMES = 256;  // one send time per 8-bit velocity value
    static constexpr int HISTORY_ROWS = HistoryRing::ROWS;
    static constexpr int HISTORY_COLUMNS = HistoryRing::COLUMNS;

    // An empty slot, without history rings (a track gets them when added).
    TrackRecord();
    TrackRecord(const TrackRecord& other) = default;             // no rings
    TrackRecord& operator=(const TrackRecord& other) = default;  // keeps its rings
    TrackRecord(TrackRecord&& other) noexcept = default;         // carries the rings
    TrackRecord& operator=(TrackRecord&& other) noexcept = default;
    ~TrackRecord() = default;

    // Gives every field its empty-slot default, run-time state included; the
    // rings, when the record has them, are cleared.
    void Reset();
    // Gives the record two new rings of zeros (allocates: not under the lock).
    void MakeHistoryRings();

    int32_t type;
    int32_t drumType;
    int32_t x;
    int32_t y;
    std::string name;
    std::string imagePath;
    int32_t number;
    int32_t zoneCount;
    std::string deviceText[ZONES];
    std::string channelText[ZONES];
    int32_t inputId[ZONES];
    int32_t zoneReserved[ZONES];
    int32_t waitTime;
    int32_t preGainOffset[ZONES];
    int32_t preGain[ZONES];
    int32_t retriggerTime[ZONES];
    int32_t crosstalk[ZONES];
    int32_t compressorHigh[ZONES];
    int32_t compressorHighPercent[ZONES];
    int32_t compressorLow[ZONES];
    int32_t compressorLowPercent[ZONES];
    int32_t cutOffHigh[ZONES];
    int32_t cutOffLow[ZONES];
    double lastHitTime[ZONES];
    int32_t lastValue[ZONES];
    int32_t maskedVelocity[ZONES];
    bool reverseCC;
    bool noteOff[ZONES];
    bool noteOffSent[ZONES];
    std::vector<CurvePoint> curvePoints[ZONES];
    int32_t velocityCurve[ZONES][CURVE_SIZE];
    double velocitySentTime[ZONES][SENT_TIMES];
    int32_t antiMachineGunTime[ZONES];
    bool ccControlledVelocity[ZONES];
    int32_t ccVelocityNote[ZONES];
    bool basicOutput[ZONES];
    bool alternatingOutput[ZONES];
    bool alternatingRandom[ZONES];
    bool alternatingEnabled[ZONES][SLOTS];
    int32_t alternatingNotes[ZONES][SLOTS];
    int32_t alternatingResetTime[ZONES];
    int32_t alternatingStep[ZONES];
    double alternatingLastTime[ZONES];
    int32_t alternatingLastNote[ZONES];
    bool ccControlledOutput[ZONES];
    int32_t ccControlNote[ZONES];
    bool ccControlEnabled[ZONES][SLOTS];
    int32_t ccControlNotes[ZONES][SLOTS];
    int32_t ccControlThresholds[ZONES][SLOTS];
    int32_t ccControlLastNote[ZONES];
    bool velocityControlledOutput[ZONES];
    bool velocityControlEnabled[ZONES][SLOTS];
    int32_t velocityControlNotes[ZONES][SLOTS];
    int32_t velocityControlThresholds[ZONES][SLOTS];
    int32_t velocityControlLastNote[ZONES];
    bool zoneControlledOutput;
    bool zoneControlEnabled[SLOTS];
    int32_t zoneControlNotes[SLOTS];
    int32_t zoneControlThresholds[SLOTS];
    int32_t zoneControlLastNote;
    bool sequenceOutput[ZONES];
    std::string sequenceFile[ZONES];
    bool sequenceOverlap[ZONES];
    bool pedalEvent;
    int32_t pedalThreshold;
    int32_t pedalPeak;
    double pedalFallTime;
    int32_t pedalVolume;
    int32_t pedalNote;
    int32_t pedalSpeedIntensity;
    bool pedalArmed;
    int32_t level;
    int32_t levelBias;
    int32_t midiChannel[ZONES];
    int32_t midiNote[ZONES];
    int32_t wheelValue[ZONES];
    int32_t zoneVelocity[ZONES];
    bool waiting;
    double waitStart;
    // Run-time state of the note-offs of resolved multi-zone hits. A resolved
    // note sounds until the last of its zones still pressed is released.
    struct HeldNote {
        int32_t zones = 0;    // bit per zone whose release it waits for; 0: a free slot
        int32_t channel = 0;  // the channel and note it was sent with
        int32_t note = 0;
    };
    bool zoneHeld[ZONES];       // the zone's collected press is not released yet
    int32_t releasedForm;       // 0x80 or 0x90: a release came while its group waited; else 0
    HeldNote heldNotes[ZONES];  // at most one per zone that holds it
    int32_t zonePriority[ZONES];
    int32_t zoneGravity[ZONES];
    int32_t velocityBalance;
    HistoryRing positionHistory;  // [velocity][column]
    HistoryRing velocityHistory;  // [position][column]
    bool lastZoneIsRim;
    bool ccOutput;
    int32_t ccOutputChannel;
    int32_t ccOutputNote;
    int32_t ccOutputLimiterHigh;
    int32_t ccOutputLimiterLow;
    std::string reservedText[ZONES];
};
