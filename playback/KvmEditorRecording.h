#pragma once
// The media editor's recording hook: while the document records, every hit
// (a note-on with a velocity above 0) and every control change that the
// engine sends out lands in the document at the clock's time, under the
// drum type of the track that produced it. Everything else is left out.

#include "playback/KvmDocument.h"
#include "playback/MediaHooks.h"

class KvmEditorRecording : public MediaRecording {
public:
    explicit KvmEditorRecording(KvmDocument& document) : document(document) {}

    bool IsRecording() override { return document.IsRecording(); }
    // Checks and inserts in one hold of the document's lock.
    void RecordMessage(const std::vector<unsigned char>& message) override;

private:
    KvmDocument& document;
};
