#pragma once
// What one frame of the player shows of the media document, copied under the
// document's lock so that drawing never holds it: the recorded hits, the
// drum types in order of first appearance, the column map, the clock and the
// counters.

#include <cstdint>
#include <vector>

#include "playback/player/PlayerScene.h"

class KvmDocument;

struct PlayerHit {
    int32_t note;  // drum type
    int32_t time;  // milliseconds on the document clock
};

struct PlayerFrame {
    std::vector<PlayerHit> hits;
    std::vector<int32_t> notes;
    PlayerScene::ColumnMap columnOfNote{};
    int64_t now = 0;
    int32_t goodHits = 0;
    int32_t badHits = 0;
    // The document's revision the hits, notes and columns were copied at.
    uint64_t revision = UINT64_MAX;
};

// Fills `frame` from the document under its lock. The hits, notes and
// columns are copied only when the document changed since the frame's last
// copy, so a frame of a long part that plays holds the lock as briefly as
// one of a short part (the engine's scoring waits for it).
void TakePlayerFrame(KvmDocument& document, PlayerFrame& frame);
