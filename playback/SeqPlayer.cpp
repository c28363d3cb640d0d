#include "playback/SeqPlayer.h"

#include "engine/EngineLine.h"

std::string SeqStatusLine(const SeqEvent& e) {
    // The engine's Output line, with both data bytes even for the kinds whose
    // message carries only one.
    const auto byte = [](int32_t value) { return static_cast<unsigned char>(value); };
    return EngineLineText(EngineLine::Output({byte(e.status), byte(e.data1), byte(e.data2)}));
}
