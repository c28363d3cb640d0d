/*
 * A panel that edits a track's slot tables: a note per row, and check boxes that switch on the
 * rows from 2 onward in a chain, where each row needs the one before it. With a slider id it also
 * edits thresholds, keeping one slider thumb per threshold the enabled rows need and a range label
 * beside each row. Fill loads every control from the record, and the handlers write each change
 * back. All writes pass through edit, into the Tables that tablesOf gives for the record.
 */
#include "tracks/SlotEditor.h"

#include "tracks/TriggerPictures.h"
#include "widgets/DimmedCheckBox.h"
#include "widgets/GNumberBox.h"
#include "widgets/GSlider.h"
#include "widgets/RememberedSize.h"
#include "widgets/SharedStyle.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>

namespace {
constexpr int NOTE_X = 25;
constexpr int CHECK_X = 5;
constexpr int LABEL_X = 58;
constexpr int TOP_ROW_Y = 60;
constexpr int ROW_STEP = 20;
const wxSize NOTE_SIZE(30, 15);
const wxSize LABEL_SIZE(55, 20);
const wxPoint SLIDER_AT(115, 40);
const wxSize SLIDER_TRACK(18, 341);
const wxSize SLIDER_THUMB(18, 7);
constexpr int THRESHOLD_MIN = 2;
constexpr int THRESHOLD_MAX = 127;
constexpr int FIRST_THRESHOLD = 64;
}  // namespace

SlotEditor::SlotEditor(wxWindow* parent, const wxPoint& at, const wxSize& size,
                       const Ids& editorIds, TrackEdit trackEdit, TablesOf tables)
    : wxPanel(parent, wxID_ANY, at, size),
      edit(std::move(trackEdit)),
      tablesOf(std::move(tables)),
      ids(editorIds) {
    // Its look, and its labels' and check boxes' light ink, come from the
    // shared sheet rather than a colour of its own or one each inherits
    // from here: every settings window holds a few dozen of them.
    SharedStyle::Give(*this, SharedStyle::PAGE);
    // Without a slider id there is no slider: FitThumbs does nothing and OnCheck writes no
    // thresholds.
    if (ids.slider != 0) {
        using namespace TriggerPictures;
        slider = new GSlider(this, ids.slider, SLIDER_AT, wxNO_BORDER, wxEmptyString,
                             SliderTrackPicture(SLIDER_TRACK, "", false),
                             SliderTrackPicture(SLIDER_TRACK, "", true),
                             SliderThumb(SLIDER_THUMB, false, false), wxNullBitmap, wxNullBitmap,
                             SliderThumb(SLIDER_THUMB, false, true));
        slider->SetRange(THRESHOLD_MIN, THRESHOLD_MAX);
        slider->SetValue(0, FIRST_THRESHOLD);
        slider->SetDefault(0, FIRST_THRESHOLD);
    }
    // The note boxes take consecutive ids from ids.firstNote; the ranged Bind below and OnNote
    // depend on that.
    for (int row = 0; row < ROWS; ++row) {
        auto* box =
            new GNumberBox(this, ids.firstNote + row, "", wxPoint(NOTE_X, RowY(row)), NOTE_SIZE);
        box->SetRange(0, 127);
        // The alternating slots play notes 1 to 10 by default.
        if (!Thresholds()) box->SetDefault(row + 1);
        noteBoxes[row] = box;
        if (Thresholds()) {
            rangeLabels[row] = new wxStaticText(this, wxID_ANY, "", wxPoint(LABEL_X, RowY(row)),
                                                LABEL_SIZE, wxST_NO_AUTORESIZE);
            SharedStyle::LightInk(*rangeLabels[row]);
        }
    }
    // Check k sits on row k + 2 and every check shares ids.check, so OnCheck cannot tell which was
    // clicked and rereads all of them.
    for (int k = 0; k < CHECKS; ++k) {
        checks[k] = BuildAtRememberedSize("slot check", [this, k](const wxSize& size) {
            return new DimmedCheckBox(this, ids.check, "", wxPoint(CHECK_X, RowY(k + 2)), size);
        });
        SharedStyle::LightInk(*checks[k]);
    }
    Bind(wxEVT_CHECKBOX, &SlotEditor::OnCheck, this, ids.check);
    Bind(wxEVT_GNUMBERBOX, &SlotEditor::OnNote, this, ids.firstNote, ids.firstNote + ROWS - 1);
    if (slider) Bind(wxEVT_GSLIDER, &SlotEditor::OnThumb, this, ids.slider);
}

int SlotEditor::RowY(int row) const {
    // Alternating slots run down from the top, thresholds up from the bottom.
    return Thresholds() ? TOP_ROW_Y + (ROWS - 1 - row) * ROW_STEP : TOP_ROW_Y + row * ROW_STEP;
}

void SlotEditor::Fill() {
    TrackRecord* record = edit.Find();
    if (!record) return;
    Tables t = tablesOf(*record);
    for (int k = 0; k < CHECKS; ++k) checks[k]->SetValue(t.enabled[k + 2]);
    // RunChain may clear checks below an unchecked one, so the record is rewritten with the
    // corrected states. Example: stored on, off, on comes back as on, off, off.
    const std::array<bool, CHECKS> on = RunChain();
    edit([&](TrackRecord& r) {
        Tables live = tablesOf(r);
        WriteChecks(live, on);
    });
    // The thumbs are fitted before their values are set, so every index in the loop below exists.
    FitThumbs(t.enabled);
    if (slider)
        for (int i = 0; i < slider->thumbCount; ++i)
            slider->SetValue(static_cast<unsigned>(i), static_cast<float>(t.thresholds[i]));
    ShowRangeLabels(t);
    for (int row = 0; row < ROWS; ++row) noteBoxes[row]->SetValue(static_cast<int>(t.notes[row]));
}

// Walks the checks in order: each one enables the next check and its own row's note box. An
// unchecked box disables and clears the next check, which then clears the one after it, so only a
// leading run of checks can stay on. Rows 0 and 1 are never disabled here.
std::array<bool, SlotEditor::CHECKS> SlotEditor::RunChain() {
    std::array<bool, CHECKS> states{};
    for (int k = 0; k < CHECKS; ++k) {
        const bool on = checks[k]->GetValue();
        states[k] = on;
        if (k + 1 < CHECKS) {
            checks[k + 1]->Enable(on);
            if (!on) checks[k + 1]->SetValue(false);
        }
        noteBoxes[k + 2]->Enable(on);
    }
    return states;
}

void SlotEditor::WriteChecks(Tables& t, const std::array<bool, CHECKS>& on) {
    for (int k = 0; k < CHECKS; ++k) t.enabled[k + 2] = on[k];
}

void SlotEditor::FitThumbs(const bool* enabled) {
    if (!slider) return;
    // The slider keeps one thumb at least: it cannot grow back from none.
    const int wanted = std::max(1, TriggerRules::ThumbCount(enabled));
    while (slider->thumbCount < wanted) slider->AddThumb();
    while (slider->thumbCount > wanted) slider->RemoveThumb();
}

void SlotEditor::ShowRangeLabels(const Tables& t) {
    if (!Thresholds()) return;
    for (int row = 0; row < ROWS; ++row) {
        rangeLabels[row]->SetLabel(TriggerRules::RangeLabel(row, t.thresholds, t.enabled));
        // Rows 0 and 1 always show their label; the others only while their row is enabled.
        rangeLabels[row]->Show(row < 2 || t.enabled[row]);
    }
}

void SlotEditor::OnCheck(wxCommandEvent&) {
    TrackRecord* record = edit.Find();
    if (!record) return;
    const std::array<bool, CHECKS> on = RunChain();
    // The slots as they will be, worked out on the controls first, so that
    // the engine lock is held only while the tables change.
    bool enabled[ROWS];
    // Rows 0 and 1 have no check box, so their state is kept from the record.
    enabled[0] = tablesOf(*record).enabled[0];
    enabled[1] = tablesOf(*record).enabled[1];
    for (int k = 0; k < CHECKS; ++k) enabled[k + 2] = on[k];
    FitThumbs(enabled);
    // A change of the slot count replaces every threshold by the spread thumbs.
    std::array<int32_t, ROWS> spread{};
    const int thumbs = slider ? slider->thumbCount : 0;
    // Thresholds beyond the thumb count keep their stored values.
    for (int i = 0; i < thumbs; ++i)
        spread[i] = static_cast<int32_t>(slider->GetValue(static_cast<unsigned>(i)));
    edit([&](TrackRecord& r) {
        Tables t = tablesOf(r);
        WriteChecks(t, on);
        for (int i = 0; i < thumbs; ++i) t.thresholds[i] = spread[i];
    });
    // The record is read again after the write, so the labels show the stored thresholds.
    if (TrackRecord* record = edit.Find()) ShowRangeLabels(tablesOf(*record));
}

void SlotEditor::OnNote(GNumberBoxEvent& event) {
    // Example: the id ids.firstNote + 3 is row 3.
    const int row = event.GetId() - ids.firstNote;
    const int value = noteBoxes[row]->GetIntValue();
    edit([&](TrackRecord& r) { tablesOf(r).notes[row] = value; });
}

void SlotEditor::OnThumb(GSliderEvent& event) {
    // Thumb indices match threshold indices one to one.
    const int thumb = event.GetIndex();
    const auto value = static_cast<int32_t>(event.GetValue());
    edit([&](TrackRecord& r) { tablesOf(r).thresholds[thumb] = value; });
    if (TrackRecord* record = edit.Find()) ShowRangeLabels(tablesOf(*record));
}
