#pragma once
// The player's scoring rule: a live hit is good when the recorded event just
// before the clock or the one at or after it has the hit's drum type and lies
// less than 100 ms from it. Pure functions, so the windows of the rule are
// tested at their edges without a document or a clock; and the scoring hook
// that applies them to the media document while the player exists.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "playback/KvmEvent.h"
#include "playback/MediaHooks.h"

class KvmDocument;

// How near (ms, exclusive) a live hit must come to a recorded one.
constexpr int64_t SCORE_WINDOW_MS = 100;

// Only note-ons with a velocity above 0 are scored (any channel); byte 1 is
// the drum type of the track that produced the hit.
bool IsScoredMessage(const std::vector<unsigned char>& message);

// `index` is the first event among 0 to n - 2 at or after `now`, else n - 1
// (KvmDocument's FindEventIndexAt). Only that event and the one before it are
// compared, whatever their type; a document without events scores bad. After
// the last event a hit of its drum type is good however late it comes.
bool IsGoodHit(const KvmEventList& events, int32_t index, int64_t now, int drumType);

// The player's scoring hook: while the document plays, every hit the engine
// produces counts good or bad against the recorded part.
class KvmPlayerScoring : public MediaScoring {
public:
    explicit KvmPlayerScoring(KvmDocument& document) : document(document) {}

    bool IsScoring() override;
    // Checks and counts in one hold of the document's lock.
    void ScoreHit(const std::vector<unsigned char>& message) override;

private:
    KvmDocument& document;
};
