/*
 * Turns a sequence event into its three raw bytes and into the engine's Output line.
 */
#include "playback/SeqPlayer.h"

#include "engine/EngineLine.h"

std::vector<unsigned char> SeqStatusBytes(const SeqEvent& e) {
    // Keeps each field's low eight bits.
    const auto byte = [](int32_t value) { return static_cast<unsigned char>(value); };
    return {byte(e.status), byte(e.data1), byte(e.data2)};
}

// The engine's Output line.
std::string SeqStatusLine(const SeqEvent& e) {
    return EngineLineText(EngineLine::Output(SeqStatusBytes(e)));
}
