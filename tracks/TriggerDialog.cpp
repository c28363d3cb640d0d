/*
 * Runs the settings window of one Trigger track: five pages of controls, zone tabs, Ok and Cancel.
 * Every control writes straight into the track's live record through edit, which finds the record
 * from the owning strip's store and track number and finds nothing once the store is gone. A
 * backup is taken on construction, on reload and on each Ok; Cancel and the close box put it back
 * and refill the controls from it. Per-zone values read and write index currentZone, so switching
 * zones refills the controls. Learning of input, retrigger time and wait time starts here and is
 * ended on Ok, close, reload and destruction.
 */
#include "tracks/TriggerDialog.h"

#include "engine/EngineOutlet.h"
#include "engine/ExecutableFolder.h"
#include "engine/InputLearning.h"
#include "engine/LearnThread.h"
#include "engine/TrackStore.h"
#include "tracks/SlotEditor.h"
#include "tracks/TrackStrip.h"
#include "tracks/TriggerRules.h"
#include "widgets/GButton.h"
#include "widgets/GCurve.h"
#include "widgets/GKnob.h"
#include "widgets/GNumberBox.h"
#include "widgets/GSlider.h"
#include "widgets/ModalService.h"
#include "widgets/SharedStyle.h"
#include "widgets/ShownInPlace.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using TriggerRules::OutputMode;

namespace {

// Set below as both the minimum and maximum client size, so the window keeps exactly this size.
const wxSize WINDOW_SIZE(520, 510);
const char* const PAGE_NAMES[] = {"input", "retrigger", "dynamics", "output", "multiZone"};
// Index of the Multi Zone entry in both PAGE_NAMES and pages. That page is offered only while the
// track has more than one zone.
constexpr int MULTI_ZONE_PAGE = 4;

// The input picture for an input id: keyboard, audio, MIDI, game device.
int InputKindOf(int inputId) {
    // Each range of 100000 ids maps to one picture index; for example, 150000 gives 2. An id
    // outside all four ranges, such as 0 after an empty learn, gives -1, and UpdateInputImage then
    // shows no picture.
    if (inputId >= 100000 && inputId <= 199999) return 2;
    if (inputId >= 200000 && inputId <= 299999) return 1;
    if (inputId >= 300000 && inputId <= 399999) return 3;
    if (inputId >= 400000 && inputId <= 499999) return 0;
    return -1;
}

wxString Number(int value) {
    return wxString::Format("%d", value);
}

// The sequence field is too narrow for a whole path: it shows the file's
// name, the part that tells one sequence from another. The record keeps the path.
wxString SequenceFieldText(const std::string& path) {
    // For example, a path ending in dir/groove.seq shows as groove.seq.
    return wxFileName(wxString::FromUTF8(path)).GetFullName();
}

}  // namespace

TriggerDialog::TriggerDialog(TrackStrip& owner, TriggerDialogHooks dialogHooks)
    : strip(owner),
      edit([&owner]() -> TrackRecord* {
          // The record is looked up afresh on each use. A later SetTrackNumber on the strip
          // therefore redirects edits to the new track, and a store that is gone yields null.
          return owner.trackStore ? &owner.trackStore->tracks[owner.trackNumber] : nullptr;
      }),
      hooks(std::move(dialogHooks)) {
    // GTK shrinks a window that cannot be resized to what its contents ask
    // for, and controls placed by position ask for nothing: a resizable
    // window held at one size by its limits stays as drawn.
    Create(&owner, wxID_ANY, TrackStrip::SettingsTitle(owner.trackNumber), wxDefaultPosition,
           WINDOW_SIZE, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    SharedStyle::Give(*this, SharedStyle::WINDOW);
    SetClientSize(WINDOW_SIZE);
    SetMinClientSize(WINDOW_SIZE);
    SetMaxClientSize(WINDOW_SIZE);
    BuildFrame();
    // The name taken from PAGE_NAMES here is the one that ShowPage, Page and PageTab later match
    // against.
    BuildInputPage(AddPage(0, PAGE_NAMES[0], "Input", ID_PAGE_INPUT, 74));
    BuildRetriggerPage(AddPage(1, PAGE_NAMES[1], "Retrigger", ID_PAGE_RETRIGGER, 107));
    BuildDynamicsPage(AddPage(2, PAGE_NAMES[2], "Dynamics", ID_PAGE_DYNAMICS, 140));
    BuildOutputPage(AddPage(3, PAGE_NAMES[3], "Output", ID_PAGE_OUTPUT, 173));
    BuildMultiZonePage(AddPage(4, PAGE_NAMES[4], "Multi Zone", ID_PAGE_MULTI_ZONE, 206));
    // Binding happens only after every page is built, because the loops over numberFields,
    // checkFields and outputRadios, and the zonesChoice binding, need those controls to exist.
    BindControls();
    CentreOnScreen();

    // The order matters. The backup is taken before anything writes the record; then the controls
    // are filled and the input page is shown. UpdateZoneControls runs last because it writes the
    // zone count from the choice into the record and refills the controls.
    currentZone = 0;
    BackupValues();
    UpdateControls();
    ShowPage("input");
    UpdateZoneControls();
}

TriggerDialog::~TriggerDialog() {
    // Nothing of a learn may reach this window once it is gone, and the
    // engine must not go on timing a track whose window went with it.
    EndLearning();
}

void TriggerDialog::BindControls() {
    for (int id :
         {ID_PAGE_INPUT, ID_PAGE_RETRIGGER, ID_PAGE_DYNAMICS, ID_PAGE_OUTPUT, ID_PAGE_MULTI_ZONE})
        Bind(wxEVT_GBUTTON, &TriggerDialog::OnPage, this, id);
    // One handler covers three consecutive ids, and OnZoneTab turns each id into zone 0, 1 or 2.
    Bind(wxEVT_GBUTTON, &TriggerDialog::OnZoneTab, this, ID_ZONE_1, ID_ZONE_1 + 2);
    Bind(wxEVT_GBUTTON, &TriggerDialog::OnOk, this, ID_OK);
    Bind(wxEVT_GBUTTON, &TriggerDialog::OnCancel, this, ID_CANCEL);
    Bind(wxEVT_GBUTTON, &TriggerDialog::OnLearnButton, this, ID_LEARN);
    // This is a range binding: every id from ID_RETRIGGER_DETECT to ID_RETRIGGER_CANCEL reaches
    // OnRetriggerRow, which tells them apart by id. The wait row below is bound the same way.
    Bind(wxEVT_GBUTTON, &TriggerDialog::OnRetriggerRow, this, ID_RETRIGGER_DETECT,
         ID_RETRIGGER_CANCEL);
    Bind(wxEVT_GBUTTON, &TriggerDialog::OnWaitRow, this, ID_WAIT_DETECT, ID_WAIT_CANCEL);
    Bind(wxEVT_GBUTTON, &TriggerDialog::OnFullVelocity, this, ID_FULL_VELOCITY);
    Bind(wxEVT_GBUTTON, &TriggerDialog::OnSequenceFile, this, ID_SEQUENCE_FILE);
    Bind(wxEVT_BUTTON, &TriggerDialog::OnAverage, this, ID_AVERAGE);
    Bind(wxEVT_CLOSE_WINDOW, &TriggerDialog::OnClose, this);
    Bind(wxEVT_CHOICE, &TriggerDialog::OnZones, this, ID_ZONES);
    Bind(wxEVT_CHOICE, &TriggerDialog::OnDrumType, this, ID_DRUM_TYPE);
    for (const auto& field : numberFields)
        Bind(wxEVT_GNUMBERBOX, &TriggerDialog::OnNumber, this, field.id);
    for (const auto& field : checkFields)
        Bind(wxEVT_CHECKBOX, &TriggerDialog::OnCheck, this, field.id);
    for (wxRadioButton* radio : outputRadios)
        Bind(wxEVT_RADIOBUTTON, &TriggerDialog::OnRadio, this, radio->GetId());
    Bind(wxEVT_GKNOB, &TriggerDialog::OnKnob, this, ID_PRE_GAIN);
    Bind(wxEVT_GSLIDER, &TriggerDialog::OnDynamicsSlider, this, ID_COMPRESSOR);
    Bind(wxEVT_GSLIDER, &TriggerDialog::OnDynamicsSlider, this, ID_CUT_OFF);
    Bind(wxEVT_GSLIDER, &TriggerDialog::OnPercentSlider, this, ID_LOW_PERCENT);
    Bind(wxEVT_GSLIDER, &TriggerDialog::OnPercentSlider, this, ID_HIGH_PERCENT);
    Bind(wxEVT_GCURVE, &TriggerDialog::OnCurve, this, ID_CURVE);
    // The wheel never changes the zone count or anything the user is not
    // looking at.
    Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent&) {});
    // In wxWidgets, mouse wheel events do not travel up to the parent window, so the choice needs
    // its own empty handler.
    zonesChoice->Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent&) {});
    // Clicks on empty areas move the focus away from fields. Both click handlers call Skip, so the
    // click still gets its default handling.
    Bind(wxEVT_LEFT_DOWN, &TriggerDialog::OnBackgroundDown, this);
    Page("input")->Bind(wxEVT_LEFT_DOWN, &TriggerDialog::OnPageDown, this);
    Page("output")->Bind(wxEVT_LEFT_DOWN, &TriggerDialog::OnPageDown, this);
}

// ---- Backup ----

void TriggerDialog::BackupValues() {
    // With no record, the previous backup stays as it was.
    if (TrackRecord* record = edit.Find()) backup.Take(*record);
}

void TriggerDialog::RestoreValues() {
    edit([this](TrackRecord& record) { backup.Restore(record); });
}

// Called when the record changed under the open window. Running learns stop first so none writes
// into the new values, and the new values become the backup, so Cancel returns to them rather than
// to older ones.
void TriggerDialog::ReloadFromTrack() {
    EndLearning();
    currentZone = 0;
    BackupValues();
    UpdateControls();
    UpdateZoneControls();
}

// ---- Filling ----

void TriggerDialog::UpdateControls() {
    if (TrackRecord* record = edit.Find()) FillFrom(*record);
}

void TriggerDialog::UpdateControlsFromBackup() {
    // Called after RestoreValues, so the backup and the record agree. The window shows zone 0, as
    // it does on opening.
    currentZone = 0;
    FillFrom(backup.Values());
    UpdateZoneControls();
    UpdateInputImage(false);
    SetOutputMode();
}

void TriggerDialog::FillFrom(const TrackRecord& r) {
    const int z = currentZone;
    deviceLabel->SetLabel(wxString::FromUTF8(r.deviceText[z]));
    channelLabel->SetLabel(wxString::FromUTF8(r.channelText[z]));
    gainKnob->SetValue(static_cast<float>(r.preGain[z]));
    gainKnob->UpdateAngle();
    gainLabel->SetLabel(Number(r.preGainOffset[z]));
    // A drum type outside the choice's entries leaves the previous selection shown.
    if (r.drumType >= 0 && r.drumType < static_cast<int>(drumChoice->GetCount()))
        drumChoice->SetSelection(r.drumType);
    // The zone count is clamped to 1..ZONES and then becomes an entry index by subtracting one; a
    // count of 0 shows as one zone.
    zonesChoice->SetSelection(std::clamp(r.zoneCount, 1, TrackRecord::ZONES) - 1);
    FillFields(r);
    compressor->SetValue(0, static_cast<float>(r.compressorLow[z]));
    compressor->SetValue(1, static_cast<float>(r.compressorHigh[z]));
    cutOff->SetValue(0, static_cast<float>(r.cutOffLow[z]));
    cutOff->SetValue(1, static_cast<float>(r.cutOffHigh[z]));
    lowPercent->SetValue(0, static_cast<float>(r.compressorLowPercent[z]));
    highPercent->SetValue(0, static_cast<float>(r.compressorHighPercent[z]));
    // The label slots are fixed: 0 and 2 are the compressor's high and low, 1 and 3 are the
    // cut-off's high and low, and 4 and 5 are the low and high percents. OnDynamicsSlider and
    // OnPercentSlider write the same slots.
    const int values[] = {r.compressorHigh[z],       r.cutOffHigh[z],
                          r.compressorLow[z],        r.cutOffLow[z],
                          r.compressorLowPercent[z], r.compressorHighPercent[z]};
    for (int k = 0; k < 6; ++k) dynamicsLabels[k]->SetLabel(Number(values[k]));
    // The radio index is the OutputMode value, so outputRadios must stay in the enum's order.
    outputRadios[static_cast<int>(TriggerRules::ShownOutputMode(r, z))]->SetValue(true);
    sequenceText->ChangeValue(SequenceFieldText(r.sequenceFile[z]));
    // The slot editors read the live record: from the backup they follow
    // once it is restored. One not built yet chains the record's slots as
    // its check boxes would (a slot is in use only after the slots before it).
    for (int k = 0; k < static_cast<int>(editorTables.size()); ++k) {
        if (!editorTables[k]) continue;
        if (auto* editor = dynamic_cast<SlotEditor*>(outputPanels[k]))
            editor->Fill();
        else
            edit([this, k](TrackRecord& record) {
                // The chaining goes through edit because it may change enabled flags in the live
                // record, not in r.
                TriggerRules::ChainSlots(editorTables[k](record).enabled);
            });
    }
    SetCurveFrom(r);
    UpdateInputImage(false);
    SetOutputMode();
}

// When within is given, filling is limited to boxes whose direct parent is that window, as Editor
// does for a freshly built slot editor. Ids with no window behind them are skipped.
void TriggerDialog::FillFields(const TrackRecord& r, const wxWindow* within) {
    const int z = currentZone;
    const auto wanted = [this, within](int id) -> wxWindow* {
        wxWindow* box = FindWindow(id);
        return box && (!within || box->GetParent() == within) ? box : nullptr;
    };
    for (const auto& field : numberFields)
        if (auto* box = dynamic_cast<GNumberBox*>(wanted(field.id)))
            box->SetValue(static_cast<int>(field.In(r, z)));
    for (const auto& field : checkFields)
        if (auto* box = dynamic_cast<wxCheckBox*>(wanted(field.id))) box->SetValue(field.In(r, z));
}

void TriggerDialog::SetCurveFrom(const TrackRecord& r) {
    const int z = currentZone;
    // The point list is rebuilt from the zone's stored points, and then the four bounds and the
    // two amounts that shape the drawing are set.
    curve->points.clear();
    for (const CurvePoint& point : r.curvePoints[z]) curve->points.emplace_back(point.x, point.y);
    curve->SetFloor(r.compressorLow[z]);
    curve->SetCeiling(r.compressorHigh[z]);
    curve->SetLimiterLow(r.cutOffLow[z]);
    curve->SetLimiterHigh(r.cutOffHigh[z]);
    curve->SetFloorAmount(r.compressorLowPercent[z]);
    curve->SetCeilingAmount(r.compressorHighPercent[z]);
    curve->Refresh(false);
}

void TriggerDialog::WriteCurveTable(TrackRecord& record) const {
    // A curve without its two end points has no table to give.
    if (curve->points.size() < 2) return;
    for (int i = 0; i < TrackRecord::CURVE_SIZE; ++i)
        record.velocityCurve[currentZone][i] = curve->table[i];
}

void TriggerDialog::UpdateInputImage(bool hideAll) {
    const TrackRecord* record = edit.Find();
    // hideAll hides every picture while a learn runs, and having no record also hides them all.
    const int kind = hideAll || !record ? -1 : InputKindOf(record->inputId[currentZone]);
    for (int k = 0; k < 4; ++k) inputPictures[k]->Show(k == kind);
}

// ---- Pages, zones and output modes ----

GButton* TriggerDialog::PageTab(const wxString& name) const {
    for (const Tab& tab : pages)
        if (tab.name == name) return tab.button;
    return nullptr;
}

wxWindow* TriggerDialog::Page(const wxString& name) const {
    for (const Tab& tab : pages)
        if (tab.name == name) return tab.panel;
    return nullptr;
}

void TriggerDialog::ShowPage(const wxString& name) {
    const TrackRecord* record = edit.Find();
    // The Multi Zone page is skipped while the track has a single zone, so its tab and panel keep
    // the visibility UpdateZoneControls gave them.
    const bool multiZone = record && record->zoneCount > 1;
    for (int k = 0; k < static_cast<int>(pages.size()); ++k) {
        if (k == MULTI_ZONE_PAGE && !multiZone) continue;
        const bool shown = pages[k].name == name;
        // Each handled tab shows either its plain button or its selected look, never both.
        pages[k].button->Show(!shown);
        pages[k].selected->Show(shown);
        pages[k].panel->Show(shown);
    }
    currentPage = name;
}

void TriggerDialog::ShowZoneTabs(int zoneCount) {
    for (int z = 0; z < TrackRecord::ZONES; ++z) {
        // With one zone, no tab shows. With 2 zones and currentZone 1, for example, zone 1 shows
        // its selected look, zone 0 shows its button, and zone 2 shows nothing.
        const bool exists = zoneCount > 1 && z < zoneCount;
        zoneTabs[z].selected->Show(exists && z == currentZone);
        zoneTabs[z].button->Show(exists && z != currentZone);
    }
}

void TriggerDialog::UpdateZoneControls() {
    // Here the choice is the source of the count: entry index plus one (entry 2 gives 3 zones) is
    // written into the record before anything reads it.
    const int count = zonesChoice->GetSelection() + 1;
    edit([count](TrackRecord& record) { TriggerRules::ApplyZoneCount(record, count); });
    // The zone resets to 0 because a higher zone may no longer exist after the count drops.
    currentZone = 0;
    Tab& multiZone = pages[MULTI_ZONE_PAGE];
    if (count == 1) {
        multiZone.button->Hide();
        multiZone.selected->Hide();
        multiZone.panel->Hide();
        // The page in view goes with its tab.
        if (currentPage == multiZone.name) ShowPage("input");
    } else if (currentPage != multiZone.name) {
        // While the Multi Zone page is in view, its selected look already stands in for the tab,
        // so the plain button stays hidden.
        multiZone.button->Show();
    }
    ShowZoneTabs(count);
    // Zone-controlled output is offered only when there is more than one zone.
    outputRadios[static_cast<int>(OutputMode::ZoneControlled)]->Enable(count > 1);
    // The refill comes last, so the controls show the record as ApplyZoneCount left it.
    UpdateControls();
}

void TriggerDialog::SetOutputMode() {
    // The last checked radio wins. If none is checked, Basic is checked and used, so a mode is
    // always written for the zone in view.
    int on = -1;
    for (int k = 0; k < 6; ++k)
        if (outputRadios[k]->GetValue()) on = k;
    if (on < 0) {
        on = static_cast<int>(OutputMode::Basic);
        outputRadios[on]->SetValue(true);
    }
    const auto mode = static_cast<OutputMode>(on);
    const int zone = currentZone;
    edit([mode, zone](TrackRecord& record) { TriggerRules::ApplyOutputMode(record, zone, mode); });
    // The editor is built on first need, and only for modes that have an editor table.
    if (editorTables[on]) Editor(mode);
    // Only the chosen mode's panel shows. A mode without a panel shows none, and every other panel
    // is hidden.
    for (int k = 0; k < 6; ++k)
        if (outputPanels[k]) outputPanels[k]->Show(k == on);
}

wxWindow* TriggerDialog::OutputPanelShown() const {
    for (wxWindow* panel : outputPanels)
        if (panel && panel->IsShown()) return panel;
    return nullptr;
}

// Built editors are kept in outputPanels, so later calls return the same one. A new editor is
// filled from the record, and then its own number and check boxes are filled through FillFields,
// limited to that editor.
SlotEditor* TriggerDialog::Editor(OutputMode mode) {
    const int k = static_cast<int>(mode);
    if (auto* built = dynamic_cast<SlotEditor*>(outputPanels[k])) return built;
    SlotEditor* editor = BuildEditor(mode);
    if (!editor) return nullptr;
    editor->Fill();
    if (const TrackRecord* record = edit.Find()) FillFields(*record, editor);
    return editor;
}

void TriggerDialog::OnPage(GButtonEvent& event) {
    for (const Tab& tab : pages)
        if (tab.button->GetId() == event.GetId()) ShowPage(tab.name);
}

void TriggerDialog::OnZoneTab(GButtonEvent& event) {
    // For ID_ZONE_1 + 1, for example, currentZone becomes 1; the tabs and controls then follow
    // that zone.
    currentZone = event.GetId() - ID_ZONE_1;
    ShowZoneTabs(zonesChoice->GetSelection() + 1);
    UpdateControls();
}

void TriggerDialog::OnZones(wxCommandEvent&) {
    UpdateZoneControls();
    // The focus moves off the choice once a count is picked.
    learnButton->SetFocus();
}

void TriggerDialog::OnDrumType(wxCommandEvent&) {
    const int type = drumChoice->GetSelection();
    // The entry index is stored as the drum type. FillFrom selects it again only while it lies
    // within the entries.
    edit([type](TrackRecord& record) { record.drumType = type; });
    learnButton->SetFocus();
}

void TriggerDialog::OnRadio(wxCommandEvent&) {
    SetOutputMode();
}

// ---- Fields ----

void TriggerDialog::OnNumber(GNumberBoxEvent& event) {
    // Only an event from a number box is handled; any other source is ignored.
    auto* box = dynamic_cast<GNumberBox*>(event.GetEventObject());
    if (!box) return;
    const int value = box->GetIntValue();
    const int zone = currentZone;
    // The field is found by the event's id, and the value goes into the zone in view.
    for (const auto& field : numberFields)
        if (field.id == event.GetId())
            edit([&](TrackRecord& record) { field.In(record, zone) = value; });
}

void TriggerDialog::OnCheck(wxCommandEvent& event) {
    const bool on = event.IsChecked();
    const int zone = currentZone;
    for (const auto& field : checkFields)
        if (field.id == event.GetId())
            edit([&](TrackRecord& record) { field.In(record, zone) = on; });
}

void TriggerDialog::OnKnob(GKnobEvent& event) {
    // The offset is derived from the gain by TriggerRules. Both are stored in one write, and the
    // label shows the same offset.
    const int gain = static_cast<int>(event.GetValue());
    const int offset = TriggerRules::PreGainOffset(gain);
    const int zone = currentZone;
    edit([&](TrackRecord& record) {
        record.preGain[zone] = gain;
        record.preGainOffset[zone] = offset;
    });
    gainLabel->SetLabel(Number(offset));
}

void TriggerDialog::OnDynamicsSlider(GSliderEvent& event) {
    const bool isCompressor = event.GetId() == ID_COMPRESSOR;
    GSlider* slider = isCompressor ? compressor : cutOff;
    const int zone = currentZone;
    TrackRecord* record = edit.Find();
    if (!record) return;
    // These pointers pick which pair of per-zone arrays the thumb move reads. The write below
    // picks again inside edit.
    int32_t* low = isCompressor ? record->compressorLow : record->cutOffLow;
    int32_t* high = isCompressor ? record->compressorHigh : record->cutOffHigh;
    // MoveThumb gets the stored pair, which thumb moved and its new value, and returns the pair to
    // keep. Both thumbs are then set from that pair, whatever it changed.
    const TriggerRules::ThumbPair pair = TriggerRules::MoveThumb(
        {low[zone], high[zone]}, event.GetIndex(), static_cast<int>(event.GetValue()));
    slider->SetValue(0, static_cast<float>(pair.low));
    slider->SetValue(1, static_cast<float>(pair.high));
    if (isCompressor) {
        curve->SetFloor(pair.low);
        curve->SetCeiling(pair.high);
    } else {
        curve->SetLimiterLow(pair.low);
        curve->SetLimiterHigh(pair.high);
    }
    // The compressor writes label slots 0 (high) and 2 (low), and the cut-off writes slots 1 and
    // 3, matching FillFrom.
    const int labelOffset = isCompressor ? 0 : 1;
    dynamicsLabels[labelOffset]->SetLabel(Number(pair.high));
    dynamicsLabels[labelOffset + 2]->SetLabel(Number(pair.low));
    edit([&](TrackRecord& r) {
        (isCompressor ? r.compressorLow : r.cutOffLow)[zone] = pair.low;
        (isCompressor ? r.compressorHigh : r.cutOffHigh)[zone] = pair.high;
        // The compressor changes the curve's table; the cut-off only its drawing.
        if (isCompressor) WriteCurveTable(r);
    });
}

void TriggerDialog::OnPercentSlider(GSliderEvent& event) {
    const bool isLow = event.GetId() == ID_LOW_PERCENT;
    const int value = static_cast<int>(event.GetValue());
    const int zone = currentZone;
    if (isLow)
        curve->SetFloorAmount(value);
    else
        curve->SetCeilingAmount(value);
    // The low percent goes to label slot 4 and the high percent to slot 5, matching FillFrom.
    dynamicsLabels[isLow ? 4 : 5]->SetLabel(Number(value));
    edit([&](TrackRecord& r) {
        (isLow ? r.compressorLowPercent : r.compressorHighPercent)[zone] = value;
        // Both percents reshape the velocity table, so it is rewritten on every move.
        WriteCurveTable(r);
    });
}

void TriggerDialog::OnCurve(GCurveEvent&) {
    std::vector<CurvePoint> points;
    // The widget's points are turned into CurvePoints and swapped into the zone's list; the old
    // list is left in the local vector.
    for (const wxPoint& point : curve->points) points.push_back({point.x, point.y});
    const int zone = currentZone;
    edit([&](TrackRecord& r) {
        r.curvePoints[zone].swap(points);
        WriteCurveTable(r);
    });
}

// ---- Ok, Cancel and close ----

void TriggerDialog::EndLearning() {
    learn.Cancel();
    // Only this window's detection ends: another window may be timing its own track.
    if (retriggerDetecting) SetRetriggerLearn(false, 0, 0);
    if (waitDetecting) SetWaitTimeLearn(false, 0);
    // Both flags are cleared and both rows go back to their Detect buttons, whether or not a
    // detection ran.
    retriggerDetecting = waitDetecting = false;
    ShowDetectRow(retriggerDetect, retriggerRow, false);
    ShowDetectRow(waitDetect, waitRow, false);
}

void TriggerDialog::ShowDetectRow(GButton* detect, const std::array<GButton*, 3>& row,
                                  bool detecting) {
    // A row whose Detect button was never built is left alone.
    if (!detect) return;
    detect->Show(!detecting);
    for (GButton* button : row) button->Show(detecting);
}

void TriggerDialog::OnOk(GButtonEvent&) {
    EndLearning();
    // Ok keeps the edits: they become the backup that a later Cancel returns to. The window is
    // only hidden.
    BackupValues();
    Hide();
}

void TriggerDialog::OnCancel(GButtonEvent&) {
    // Cancel goes through the close path, so Cancel and the close box behave alike.
    Close();
}

void TriggerDialog::OnClose(wxCloseEvent&) {
    EndLearning();
    // The order is: stop learns, put the backup into the record, then refill the controls from the
    // backup.
    RestoreValues();
    UpdateControlsFromBackup();
    // Closing only hides: the window lives as long as its strip.
    Hide();
}

// ---- Learning ----

void TriggerDialog::OnLearnButton(GButtonEvent&) {
    // All input pictures hide while learning; OnLearned shows the learned kind's picture.
    UpdateInputImage(true);
    deviceLabel->SetLabel("Learning . . .");
    channelLabel->SetLabel("");
    // One learn per window: a second press starts it afresh.
    learn.Start(TRACK_TRIGGER);
}

void TriggerDialog::OnLearned(const LearnEvent& result) {
    // An empty device name means nothing was learned. The labels then say no device is selected,
    // and the input id becomes 0, which InputKindOf maps to no picture.
    const bool learned = !result.text.device.empty();
    const std::string device = learned ? result.text.device : "no device selected";
    const std::string channel = learned ? result.text.channel : "";
    const int inputId = learned ? result.inputId : 0;
    // The zone is read when the result arrives, so if the zone was switched during the learn, the
    // zone in view at that moment receives the result.
    const int zone = currentZone;
    deviceLabel->SetLabel(wxString::FromUTF8(device));
    channelLabel->SetLabel(wxString::FromUTF8(channel));
    edit([&](TrackRecord& record) {
        record.deviceText[zone] = device;
        record.channelText[zone] = channel;
        record.inputId[zone] = inputId;
    });
    UpdateInputImage(false);
}

void TriggerDialog::OnRetriggerRow(GButtonEvent& event) {
    auto* box = dynamic_cast<GNumberBox*>(FindWindow(ID_RETRIGGER_TIME));
    const int zone = currentZone;
    switch (event.GetId()) {
        case ID_RETRIGGER_DETECT:
            retriggerDetecting = true;
            ShowDetectRow(retriggerDetect, retriggerRow, true);
            // Detection is started for this strip's track and the zone in view.
            SetRetriggerLearn(true, strip.trackNumber, zone);
            break;
        case ID_RETRIGGER_RESET:
            edit([zone](TrackRecord& record) { record.retriggerTime[zone] = 0; });
            box->SetValue(wxString("0"));
            break;
        case ID_RETRIGGER_OK:
        case ID_RETRIGGER_CANCEL:
            retriggerDetecting = false;
            ShowDetectRow(retriggerDetect, retriggerRow, false);
            SetRetriggerLearn(false, 0, 0);
            // Ok keeps the detected time in the record. Cancel puts back the zone's retrigger time
            // from the backup, which is the value from the last Ok, opening or reload.
            if (event.GetId() == ID_RETRIGGER_CANCEL) {
                const int kept = backup.Values().retriggerTime[zone];
                edit([zone, kept](TrackRecord& record) { record.retriggerTime[zone] = kept; });
                box->SetValue(Number(kept));
            }
            break;
        default:
            break;
    }
    // The window is laid out again after the row's buttons change visibility.
    Layout();
}

void TriggerDialog::OnWaitRow(GButtonEvent& event) {
    auto* box = dynamic_cast<GNumberBox*>(FindWindow(ID_WAIT_TIME));
    switch (event.GetId()) {
        case ID_WAIT_DETECT:
        // Detect zeroes the wait time first, just like Reset. The wait time is track-wide, so no
        // zone is involved.
        case ID_WAIT_RESET:
            edit([](TrackRecord& record) { record.waitTime = 0; });
            box->SetValue(wxString("0"));
            if (event.GetId() == ID_WAIT_DETECT) {
                waitDetecting = true;
                ShowDetectRow(waitDetect, waitRow, true);
                SetWaitTimeLearn(true, strip.trackNumber);
            }
            break;
        case ID_WAIT_OK:
        case ID_WAIT_CANCEL:
            waitDetecting = false;
            ShowDetectRow(waitDetect, waitRow, false);
            SetWaitTimeLearn(false, 0);
            if (event.GetId() == ID_WAIT_CANCEL) {
                // Cancel puts back the backed-up wait time, as the retrigger row does for its
                // zone.
                const int kept = backup.Values().waitTime;
                edit([kept](TrackRecord& record) { record.waitTime = kept; });
                box->SetValue(Number(kept));
            }
            break;
        default:
            break;
    }
}

void TriggerDialog::ShowLearnedValue(int kind, int zone, int value) {
    // A retrigger value is shown only for the zone in view. The wait time is track-wide, so it is
    // shown whatever the zone.
    if (kind == LEARNED_RETRIGGER_TIME && zone == currentZone) {
        if (auto* box = dynamic_cast<GNumberBox*>(FindWindow(ID_RETRIGGER_TIME)))
            box->SetValue(value);
    } else if (kind == LEARNED_WAIT_TIME) {
        if (auto* box = dynamic_cast<GNumberBox*>(FindWindow(ID_WAIT_TIME))) box->SetValue(value);
    }
}

// ---- Other windows ----

void TriggerDialog::OnFullVelocity(GButtonEvent&) {
    // The velocity window comes from a hook; without one, the button does nothing.
    if (!hooks.velocityDialog) return;
    hooks.velocityDialog(*this);
}

void TriggerDialog::OnAverage(wxCommandEvent&) {
    // The average window is built once and kept, so later presses show the same window again.
    if (!averageWindow && hooks.velToPosAvgDlg) averageWindow = hooks.velToPosAvgDlg(*this);
    if (!averageWindow) return;
    ShowInPlace(*averageWindow);
    averageWindow->SetFocus();
}

void TriggerDialog::OnSequenceFile(GButtonEvent&) {
    const ModalAnswer answer = ModalService::ShowFileDialog(
        this, "Load Korvadin Sequence", wxString::FromUTF8(ExecutableFolder()) + "/Sequencer",
        wxEmptyString, "Korvadin Sequence (*.seq)|*.seq", wxFD_OPEN | wxFD_FILE_MUST_EXIST,
        "filedlg");
    // A cancelled file dialog yields an empty path, which clears both the field and the zone's
    // sequence file.
    const wxString path = answer.Confirmed() ? answer.GetPath() : wxString();
    const std::string file = path.utf8_string();
    sequenceText->ChangeValue(SequenceFieldText(file));
    const int zone = currentZone;
    edit([&](TrackRecord& record) { record.sequenceFile[zone] = file; });
}

// ---- Focus ----

void TriggerDialog::OnBackgroundDown(wxMouseEvent& event) {
    // A click on the window background gives the focus to Ok, taking it from any field. Skip keeps
    // the click's normal handling.
    okButton->SetFocus();
    event.Skip();
}

void TriggerDialog::OnPageDown(wxMouseEvent& event) {
    // Clicks on the input and output pages give the focus to the window itself.
    SetFocus();
    event.Skip();
}
