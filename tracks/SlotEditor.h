#pragma once
// One of the slot editors on the Output page of the Trigger settings window:
// ten note boxes, eight check boxes that chain the slots in use, and for the
// threshold editors (MidiCC, velocity and zone controlled) a slider with one
// thumb per threshold and the range label of every row. The alternating
// editor counts its rows from the top and has neither slider nor labels.

#include "tracks/TrackEdit.h"
#include "tracks/TriggerRules.h"

#include <array>
#include <cstdint>
#include <functional>
#include <wx/panel.h>

class GNumberBox;
class GNumberBoxEvent;
class GSlider;
class GSliderEvent;
class wxCheckBox;
class wxStaticText;

class SlotEditor : public wxPanel {
public:
    static constexpr int ROWS = TriggerRules::SLOT_ROWS;
    static constexpr int CHECKS = ROWS - 2;

    // The editor's tables in the record (the current zone's, or the
    // track's for zone-controlled output).
    struct Tables {
        bool* enabled = nullptr;
        int32_t* notes = nullptr;
        int32_t* thresholds = nullptr;  // null: the alternating editor
    };
    using TablesOf = std::function<Tables(TrackRecord& record)>;

    struct Ids {
        int check;      // shared by the eight check boxes
        int firstNote;  // rows 0..9 take firstNote..firstNote + 9
        int slider;     // 0: no slider (alternating)
    };

    SlotEditor(wxWindow* parent, const wxPoint& at, const wxSize& size, const Ids& ids,
               TrackEdit edit, TablesOf tables);

    // Shows the record's tables (runs the chain, as a click would).
    void Fill();

    GNumberBox* NoteBox(int row) const { return noteBoxes[row]; }
    wxCheckBox* CheckBox(int k) const { return checks[k]; }
    GSlider* Slider() const { return slider; }
    wxStaticText* RangeLabel(int row) const { return rangeLabels[row]; }

private:
    bool Thresholds() const { return slider != nullptr; }
    int RowY(int row) const;
    // Enables what the check boxes allow (clearing every box after a clear
    // one) and returns their states, slot 3 first.
    std::array<bool, CHECKS> RunChain();
    // The tables' enabled slots with the check boxes' states.
    static void WriteChecks(Tables& t, const std::array<bool, CHECKS>& on);
    // One thumb per threshold in use; adding or removing spreads them anew.
    void FitThumbs(const bool* enabled);
    void ShowRangeLabels(const Tables& t);

    void OnCheck(wxCommandEvent& event);
    void OnNote(GNumberBoxEvent& event);
    void OnThumb(GSliderEvent& event);

    TrackEdit edit;
    TablesOf tablesOf;
    Ids ids;
    std::array<GNumberBox*, ROWS> noteBoxes{};
    std::array<wxCheckBox*, CHECKS> checks{};
    std::array<wxStaticText*, ROWS> rangeLabels{};
    GSlider* slider = nullptr;
};
