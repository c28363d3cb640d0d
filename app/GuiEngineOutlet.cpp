#include "app/GuiEngineOutlet.h"

#include "engine/TrackStore.h"
#include "engine/TrackStoreView.h"
#include "widgets/ModalService.h"

#include <wx/toplevel.h>

GuiEngineOutlet::GuiEngineOutlet(TrackStore* trackStore) : store(trackStore) {
    for (auto& level : pendingMeter) level.store(NO_LEVEL, std::memory_order_relaxed);
}

void GuiEngineOutlet::SetStatusLog(LineSink sink) {
    statusSink = std::move(sink);
}

void GuiEngineOutlet::SetMidiMonitor(MonitorSink sink) {
    monitorSink = std::move(sink);
}

void GuiEngineOutlet::PostStatusLine(int kind, const std::string& text) {
    CallAfter([this, kind, text] {
        if (statusSink) statusSink(kind, text);
    });
}

void GuiEngineOutlet::PostMonitorLine(const std::string& text) {
    CallAfter([this, text] {
        if (monitorSink) monitorSink(text);
    });
}

void GuiEngineOutlet::PostMeterLevel(int track, int level) {
    if (track < 1 || track >= TRACK_SLOTS) return;
    std::atomic<int>& slot = pendingMeter[track];
    int seen = slot.load(std::memory_order_relaxed);
    while (level > seen && !slot.compare_exchange_weak(seen, level, std::memory_order_relaxed)) {
    }
}

void GuiEngineOutlet::DeliverMeterLevels() {
    for (int track = 1; track < TRACK_SLOTS; ++track) {
        const int level = pendingMeter[track].exchange(NO_LEVEL, std::memory_order_relaxed);
        if (level == NO_LEVEL || !store || track > store->trackCount) continue;
        store->view->SetStripMeter(*store, track, level);
    }
}

void GuiEngineOutlet::PostMessageBox(const std::string& caption, const std::string& text) {
    CallAfter([caption, text] {
        ModalService::ShowMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption),
                                     wxOK | wxSTAY_ON_TOP | wxCENTRE);
    });
}

void GuiEngineOutlet::PostLearnedValue(int kind, int track, int zone, int value) {
    CallAfter([this, kind, track, zone, value] {
        if (learnedValueSink) learnedValueSink(kind, track, zone, value);
    });
}
