/*
 * Builds tracks for kit tests the way the program does and then changes every field.
 * MoveOffDefaults writes a non-default value into each field of one TrackRecord. Flags are
 * inverted and numbers are derived from the zone, slot and seed. AddTwoChangedTracks lets the
 * store's add operations create each track, then changes the track just added. TracksOf turns the
 * store's tracks into the pointer list that KitTestWriter::Kit takes.
 */
#include "KitFixtures.h"

void MoveOffDefaults(TrackRecord& t, int seed) {
    const int Z = TrackRecord::ZONES;
    t.drumType = 5 + seed;
    t.name = "Snare \xC3\xA9 " + std::to_string(seed);
    t.imagePath = "/kits/pictures/snare" + std::to_string(seed) + ".bmp";
    t.zoneCount = 3;
    t.waitTime = 25 + seed;
    // Flags are inverted rather than set, so the result differs from whatever default this kind of
    // track starts with, whether that default is true or false.
    t.reverseCC = !t.reverseCC;
    t.zoneControlledOutput = !t.zoneControlledOutput;
    for (int s = 0; s < TrackRecord::SLOTS; ++s) {
        t.zoneControlEnabled[s] = !t.zoneControlEnabled[s];
        // The modulo keeps each note in 1..127 for any slot and seed; for example, slot 0 with
        // seed 1 gives 2 and slot 126 with seed 1 gives 1.
        t.zoneControlNotes[s] = (s + seed) % 127 + 1;
        t.zoneControlThresholds[s] = s + 2;
    }
    t.pedalEvent = !t.pedalEvent;
    t.pedalThreshold = 33;
    t.pedalVolume = 99;
    t.pedalNote = 44;
    t.pedalSpeedIntensity = 250;
    t.level = 150;
    t.levelBias = 190;
    t.velocityBalance = 64;
    t.lastZoneIsRim = !t.lastZoneIsRim;
    t.ccOutput = !t.ccOutput;
    t.ccOutputChannel = 3;
    t.ccOutputNote = 4;
    t.ccOutputLimiterHigh = 100;
    t.ccOutputLimiterLow = 12;
    for (int z = 0; z < Z; ++z) {
        t.deviceText[z] = "Pad module " + std::to_string(z);
        t.channelText[z] = "Channel " + std::to_string(z + seed);
        t.inputId[z] = 1000 + 10 * seed + z;
        t.zoneReserved[z] = 7 + z;
        t.preGainOffset[z] = -10 - z;
        t.preGain[z] = 300 + z;
        t.retriggerTime[z] = 20 + z;
        t.crosstalk[z] = 30 + z;
        t.compressorHigh[z] = 100 + z;
        t.compressorHighPercent[z] = 70 - z;
        t.compressorLow[z] = 10 + z;
        t.compressorLowPercent[z] = 30 + z;
        t.cutOffHigh[z] = 120 - z;
        t.cutOffLow[z] = 5 + z;
        t.noteOff[z] = !t.noteOff[z];
        // Each zone gets three points, and seed changes the middle y so tracks differ: seed 1
        // gives 89 and seed 2 gives 88.
        t.curvePoints[z] = {{0, 200}, {100 + z, 90 - seed}, {250, z}};
        // The curve descends from 127, so every entry differs from a rising curve.
        for (int i = 0; i < TrackRecord::CURVE_SIZE; ++i) t.velocityCurve[z][i] = 127 - i;
        t.antiMachineGunTime[z] = 15 + z;
        t.ccControlledVelocity[z] = !t.ccControlledVelocity[z];
        t.ccVelocityNote[z] = 60 + z;
        t.basicOutput[z] = !t.basicOutput[z];
        t.alternatingOutput[z] = !t.alternatingOutput[z];
        t.alternatingResetTime[z] = 500 + z;
        t.ccControlledOutput[z] = !t.ccControlledOutput[z];
        t.ccControlNote[z] = 50 + z;
        t.velocityControlledOutput[z] = !t.velocityControlledOutput[z];
        for (int s = 0; s < TrackRecord::SLOTS; ++s) {
            t.alternatingEnabled[z][s] = !t.alternatingEnabled[z][s];
            // As with the zone-control notes, the result stays in 1..127 whatever zone, slot and
            // seed are given.
            t.alternatingNotes[z][s] = (s + z + seed) % 127 + 1;
            t.ccControlEnabled[z][s] = !t.ccControlEnabled[z][s];
            t.ccControlNotes[z][s] = (2 * s + z) % 127 + 1;
            t.ccControlThresholds[z][s] = s + z + 1;
            t.velocityControlEnabled[z][s] = !t.velocityControlEnabled[z][s];
            t.velocityControlNotes[z][s] = (3 * s + z) % 127 + 1;
            t.velocityControlThresholds[z][s] = s + z + 2;
        }
        t.sequenceOutput[z] = !t.sequenceOutput[z];
        t.sequenceFile[z] = "Sequencer/groove" + std::to_string(z) + ".seq";
        t.sequenceOverlap[z] = !t.sequenceOverlap[z];
        t.midiChannel[z] = 2 + z + seed;
        t.midiNote[z] = 40 + z + seed;
        t.zonePriority[z] = 3 + z;
        t.zoneGravity[z] = -2 - z;
        t.reservedText[z] = "spare " + std::to_string(z);
        // Run-time state and the unsaved alternating choice.
        t.lastValue[z] = 77;
        t.alternatingRandom[z] = true;
        t.alternatingStep[z] = 4;
    }
    // These two are also run-time values rather than stored settings, set so that a test can tell
    // whether they reach a kit.
    t.pedalPeak = 90;
    t.waiting = true;
}

void AddTwoChangedTracks(TrackStore& store) {
    store.AddTriggerTrack();
    // After an add, trackCount is the new track's index, because tracks are numbered from 1, so
    // this changes the track just created.
    MoveOffDefaults(store.tracks[store.trackCount], 1);
    store.AddMidiCCTrack();
    MoveOffDefaults(store.tracks[store.trackCount], 2);
}

std::vector<const TrackRecord*> TracksOf(const TrackStore& store) {
    std::vector<const TrackRecord*> tracks;
    // Index 0 is skipped and trackCount is included, so the list holds tracks 1..trackCount in
    // store order; an empty store gives an empty list.
    for (int j = 1; j <= store.trackCount; ++j) tracks.push_back(&store.tracks[j]);
    return tracks;
}
