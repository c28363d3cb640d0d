#pragma once

#include "engine/TrackStoreView.h"

class MainPanel;

// The live track store's windows: questions and messages through the modal
// service, the main panel's refresh and scroll bar. The strips come with the
// track panel; until it is there, creating, moving and metering a strip does
// nothing.
class PanelTrackStoreView : public TrackStoreView {
public:
    explicit PanelTrackStoreView(MainPanel* panel) : mainPanel(panel) {}

    void RefreshPanel() override;
    void UpdateScrollBar(int trackCount) override;
    void ShowMessage(const std::string& caption, const std::string& text) override;
    bool AskYesNo(const std::string& caption, const std::string& text) override;

private:
    MainPanel* mainPanel;
};
