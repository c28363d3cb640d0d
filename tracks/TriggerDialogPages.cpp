// Building the Trigger settings window: the frame with its tabs and the
// controls of the five pages.
#include "tracks/TriggerDialog.h"

#include "tracks/DrumTypes.h"
#include "tracks/SlotEditor.h"
#include "tracks/TriggerPictures.h"
#include "widgets/GButton.h"
#include "widgets/GCurve.h"
#include "widgets/GKnob.h"
#include "widgets/GNumberBox.h"
#include "widgets/GSlider.h"
#include "widgets/RememberedSize.h"
#include "widgets/SharedStyle.h"
#include "widgets/ToolTips.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace TriggerPictures;
using TriggerRules::OutputMode;

namespace {
const wxPoint PAGE_AT(125, 45);
const wxSize PAGE_SIZE(340, 388);
const wxSize ZONE_TAB_SIZE(74, 31);
const wxSize PAGE_TAB_SIZE(115, 33);
const wxSize BUTTON_SIZE(72, 27);
const wxSize SMALL_BUTTON_SIZE(60, 20);
const wxSize NUMBER_SIZE(30, 15);
const wxSize VALUE_LABEL_SIZE(28, 15);
const wxSize DYNAMICS_TRACK(32, 207);
// Narrow enough to leave the track's caption beside it readable.
const wxSize DYNAMICS_THUMB(12, 9);
const wxSize PERCENT_TRACK(30, 94);
const wxPoint OUTPUT_PANEL_AT(200, 0);
const wxSize OUTPUT_PANEL_SIZE(140, 388);
constexpr int LABEL_GAP = 6;  // between a label and the control it names

// A label built at a size kept from an earlier one (see RememberedSize.h)
// keeps it: it would measure its text again however large it was made.
long KeptSize(const wxSize& size) {
    return size == wxDefaultSize ? 0 : wxST_NO_AUTORESIZE;
}
}  // namespace

// Builds the parts of the frame that lie outside the pages: three zone tabs, the tab borders, and
// Ok and Cancel. Each zone tab is made of two windows at the same place and size: a GButton with a
// normal and a hover picture, and a static bitmap with the selected picture laid over it.
void TriggerDialog::BuildFrame() {
    // The tabs are 74 apart, the width of ZONE_TAB_SIZE, so the three sit edge to edge from 155 to
    // 377.
    const int zoneX[] = {155, 229, 303};
    for (int z = 0; z < 3; ++z) {
        const wxString label = wxString::Format("Zone %d", z + 1);
        const wxPoint at(zoneX[z], 14);
        zoneTabs[z].button =
            new GButton(this, ID_ZONE_1 + z, at, TabPicture(label, ZONE_TAB_SIZE, false),
                        TabPicture(label, ZONE_TAB_SIZE, false, true));
        zoneTabs[z].selected = new wxStaticBitmap(
            this, wxID_ANY, TabPicture(label, ZONE_TAB_SIZE, true), at, ZONE_TAB_SIZE);
        // The thin border under each zone tab.
        new wxStaticBitmap(this, wxID_ANY, Border(wxSize(74, 6)), wxPoint(zoneX[z], 39),
                           wxSize(74, 6));
    }
    // The left border runs down from y 40 to 74, and the loop below adds six more pieces of 33
    // each, reaching 74 + 33 * 6 = 272. The 30-wide piece at x 125 closes the gap up to the first
    // zone tab at 155.
    new wxStaticBitmap(this, wxID_ANY, Border(wxSize(5, 34)), wxPoint(120, 40), wxSize(5, 34));
    new wxStaticBitmap(this, wxID_ANY, Border(wxSize(30, 6)), wxPoint(125, 39), wxSize(30, 6));
    for (int k = 0; k < 6; ++k)
        new wxStaticBitmap(this, wxID_ANY, Border(wxSize(5, 33)), wxPoint(120, 74 + 33 * k),
                           wxSize(5, 33));
    // Ok is built with the same three looks that AddButton would give it, but it is kept in
    // okButton. Cancel's button is not stored.
    okButton = new GButton(this, ID_OK, wxPoint(314, 445), Button("Ok", BUTTON_SIZE, Look::Normal),
                           Button("Ok", BUTTON_SIZE, Look::Hover),
                           Button("Ok", BUTTON_SIZE, Look::Pressed));
    AddButton(this, ID_CANCEL, "Cancel", wxPoint(385, 445), BUTTON_SIZE);
}

// Fills pages[index] with a tab button at x 10 and height y, a selected picture over it at the
// same spot, and an empty panel at PAGE_AT. The panel is returned for a Build...Page call to fill.
// index must be 0..4, the size of pages, because std::array's [] does not check it.
wxWindow* TriggerDialog::AddPage(int index, const wxString& name, const wxString& label, int id,
                                 int y) {
    Tab& tab = pages[index];
    tab.name = name;
    const wxPoint at(10, y);
    tab.button = new GButton(this, id, at, TabPicture(label, PAGE_TAB_SIZE, false),
                             TabPicture(label, PAGE_TAB_SIZE, false, true));
    tab.selected = new wxStaticBitmap(this, wxID_ANY, TabPicture(label, PAGE_TAB_SIZE, true), at,
                                      PAGE_TAB_SIZE);
    // PAGE_AT (125, 45) puts the panel just right of the 5-wide side border at x 120, and just
    // below the 6-high top border at y 39.
    tab.panel = new wxPanel(this, wxID_ANY, PAGE_AT, PAGE_SIZE);
    // Every settings window holds these by the dozen: their look comes from
    // the shared sheet, not a colour of their own (see SharedStyle).
    SharedStyle::Give(*tab.panel, SharedStyle::PAGE);
    return tab.panel;
}

// A number box with its range and default, plus an optional label. By default the label stands 35
// px right of the box, which is 30 wide, leaving a 5 px gap; labelX moves it to a fixed x instead.
// The box is not registered anywhere: callers add a Field with the same id to numberFields
// themselves.
GNumberBox* TriggerDialog::AddNumber(wxWindow* parent, int id, const wxPoint& at,
                                     const wxString& label, int min, int max, int defaultValue,
                                     int labelX) {
    auto* box = new GNumberBox(parent, id, "", at, NUMBER_SIZE);
    box->SetRange(min, max);
    box->SetDefault(defaultValue);
    // An empty label builds no text at all, which leaves room for a check box or other control
    // beside the box.
    if (!label.empty()) {
        const wxPoint labelAt(labelX >= 0 ? labelX : at.x + 35, at.y);
        // The remembered size is keyed by the label text, so two labels with the same text share
        // one kept size.
        auto* text = BuildAtRememberedSize("label|" + label, [&](const wxSize& size) {
            return new wxStaticText(parent, wxID_ANY, label, labelAt, size, KeptSize(size));
        });
        SharedStyle::LightInk(*text);
    }
    return box;
}

// The check box takes a size kept from an earlier build under its label text. Unlike a label, it
// gets no wxST_NO_AUTORESIZE style.
wxCheckBox* TriggerDialog::AddCheck(wxWindow* parent, int id, const wxString& label,
                                    const wxPoint& at) {
    auto* box = BuildAtRememberedSize("check|" + label, [&](const wxSize& size) {
        return new wxCheckBox(parent, id, label, at, size);
    });
    SharedStyle::LightInk(*box);
    return box;
}

// The three pictures are drawn from the label at the given size, one each for normal, hover and
// pressed. The caller chooses the size, so the text must fit it.
GButton* TriggerDialog::AddButton(wxWindow* parent, int id, const wxString& label,
                                  const wxPoint& at, const wxSize& size) {
    return new GButton(parent, id, at, Button(label, size, Look::Normal),
                       Button(label, size, Look::Hover), Button(label, size, Look::Pressed));
}

// Starts at "0" and has a fixed width with no auto-resize. Longer numbers written into it later
// stay centred in the same 28 px and do not move it.
wxStaticText* TriggerDialog::AddValueLabel(wxWindow* parent, const wxPoint& at) {
    auto* label = new wxStaticText(parent, wxID_ANY, "0", at, VALUE_LABEL_SIZE,
                                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    SharedStyle::Give(*label, SharedStyle::SMALL_TEXT);
    SharedStyle::LightInk(*label);
    return label;
}

// The two track pictures differ only in the bool flag, and the thumbs in reddish and the same
// flag. The two null bitmaps fill GSlider's remaining picture slots.
GSlider* TriggerDialog::AddDynamicsSlider(wxWindow* parent, int id, const wxPoint& at,
                                          const wxSize& track, const wxString& caption,
                                          bool reddish) {
    return new GSlider(parent, id, at, wxNO_BORDER, wxEmptyString,
                       SliderTrackPicture(track, caption, false),
                       SliderTrackPicture(track, caption, true),
                       SliderThumb(DYNAMICS_THUMB, reddish, false), wxNullBitmap, wxNullBitmap,
                       SliderThumb(DYNAMICS_THUMB, reddish, true));
}

void TriggerDialog::BuildInputPage(wxWindow* page) {
    learnButton = AddButton(page, ID_LEARN, "Learn", wxPoint(125, 15), BUTTON_SIZE);
    // One picture per input kind, in the order of inputPictures (keyboard, audio, midi, joystick).
    // Each is sized to its own bitmap at its own offset, and all start hidden, so none shows until
    // UpdateInputImage picks one.
    const InputKind kinds[] = {InputKind::Keyboard, InputKind::Audio, InputKind::Midi,
                               InputKind::Joystick};
    const wxPoint places[] = {{70, 55}, {62, 62}, {70, 70}, {70, 48}};
    for (int k = 0; k < 4; ++k) {
        const wxBitmap picture = Input(kinds[k]);
        inputPictures[k] = new wxStaticBitmap(page, wxID_ANY, picture, places[k],
                                              wxSize(picture.GetWidth(), picture.GetHeight()));
        inputPictures[k]->Hide();
    }
    const long centred = wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE;
    // Both labels start empty, are 200 wide and centred, and do not resize, so later device names
    // of any length stay centred over the picture.
    deviceLabel = new wxStaticText(page, wxID_ANY, "", wxPoint(50, 195), wxSize(200, 20), centred);
    channelLabel = new wxStaticText(page, wxID_ANY, "", wxPoint(50, 210), wxSize(200, 20), centred);
    SharedStyle::LightInk(*deviceLabel);
    SharedStyle::LightInk(*channelLabel);
    wxArrayString drumTypes;
    // The choice's item order is the order of DrumTypes::Names(), converted from UTF-8.
    for (const std::string& name : DrumTypes::Names()) drumTypes.Add(wxString::FromUTF8(name));
    drumChoice = BuildAtRememberedSize("choice|drum types", [&](const wxSize& size) {
        // With a kept size the choice is built at it directly. Otherwise it is built 110 wide and
        // then widened to its best width if that is larger; it is never narrowed below 110.
        if (size != wxDefaultSize)
            return new wxChoice(page, ID_DRUM_TYPE, wxPoint(133, 235), size, drumTypes);
        auto* choice =
            new wxChoice(page, ID_DRUM_TYPE, wxPoint(133, 235), wxSize(110, -1), drumTypes);
        // Wide enough for the longest name ("Percussion 9" was cut in the theme's font).
        choice->SetSize(std::max(choice->GetSize().x, choice->GetBestSize().x), -1);
        return choice;
    });
    // The label ends a little before the choice, however wide the theme's
    // font draws it, and stands level with the choice's text.
    auto* drumLabel = BuildAtRememberedSize("label|Drum Type", [page](const wxSize& size) {
        return new wxStaticText(page, wxID_ANY, "Drum Type", wxDefaultPosition, size,
                                KeptSize(size));
    });
    SharedStyle::LightInk(*drumLabel);
    // The label's x is the choice's x minus the gap minus the label's width, and y centres it on
    // the choice's height. For example, a 60-wide, 15-high label beside a 23-high choice at (133,
    // 235) lands at x 133 - 6 - 60 = 67 and y 235 + (23 - 15) / 2 = 239.
    const wxSize labelSize = drumLabel->GetSize();
    drumLabel->SetPosition(wxPoint(drumChoice->GetPosition().x - LABEL_GAP - labelSize.x,
                                   drumChoice->GetRect().GetTop() +
                                       (drumChoice->GetSize().y - labelSize.y) / 2));
    gainKnob = new GKnob(page, ID_PRE_GAIN, wxPoint(140, 275), wxNO_BORDER, wxEmptyString,
                         KnobBackground(), Knob());
    // The knob covers 0..1000. gainLabel is only created here with "0"; any later values are
    // written into it elsewhere.
    gainKnob->SetRange(0, 1000);
    gainLabel = new wxStaticText(page, wxID_ANY, "0", wxPoint(132, 326), wxSize(60, 15), centred);
    SharedStyle::Give(*gainLabel, SharedStyle::DARK_INK);
    SharedStyle::LightInk(*BuildAtRememberedSize("label|Zones", [page](const wxSize& size) {
        return new wxStaticText(page, wxID_ANY, "Zones", wxPoint(138, 347), size, KeptSize(size));
    }));
    wxArrayString counts;
    for (const char* count : {"1", "2", "3"}) counts.Add(count);
    zonesChoice = BuildAtRememberedSize("choice|zones", [&](const wxSize& size) {
        // Without a kept size the Zones choice is 60 wide and takes the height the platform gives
        // it (-1).
        return new wxChoice(page, ID_ZONES, wxPoint(185, 340),
                            size == wxDefaultSize ? wxSize(60, -1) : size, counts);
    });
}

void TriggerDialog::BuildRetriggerPage(wxWindow* page) {
    // Detect stands alone at first. The Reset, Ok and Cancel ids follow the enum in the same order
    // (ID_RETRIGGER_RESET + k), and the three sit 90 apart at x 45, 135 and 225, all hidden.
    retriggerDetect = AddButton(page, ID_RETRIGGER_DETECT, "Detect", wxPoint(120, 50), BUTTON_SIZE);
    const char* labels[] = {"Reset", "Ok", "Cancel"};
    for (int k = 0; k < 3; ++k) {
        retriggerRow[k] = AddButton(page, ID_RETRIGGER_RESET + k, labels[k],
                                    wxPoint(45 + 90 * k, 350), BUTTON_SIZE);
        retriggerRow[k]->Hide();
    }
    AddNumber(page, ID_RETRIGGER_TIME, wxPoint(140, 200), "", 0, 200, 0);
    // zoned points at the per-zone array with fixedZone -1, so Field::In reads and writes the
    // entry of currentZone each time the box is filled or changed.
    numberFields.push_back({ID_RETRIGGER_TIME, &TrackRecord::retriggerTime, nullptr, -1});
}

void TriggerDialog::BuildDynamicsPage(wxWindow* page) {
    curve = new GCurve(page, ID_CURVE, wxPoint(15, 30));
    compressor = AddDynamicsSlider(page, ID_COMPRESSOR, wxPoint(270, 27), DYNAMICS_TRACK,
                                   "COMPRESSOR", false);
    cutOff =
        AddDynamicsSlider(page, ID_CUT_OFF, wxPoint(300, 27), DYNAMICS_TRACK, "CUT - OFF", true);
    // Each of the two sliders gets a second thumb. Thumb 0 starts and defaults at 0 and thumb 1 at
    // 127, so together they span the whole 0..127 range until moved.
    for (GSlider* pair : {compressor, cutOff}) {
        pair->SetRange(0, 127);
        pair->AddThumb();
        pair->SetDefault(0, 0);
        pair->SetDefault(1, 127);
        pair->SetValue(0, 0);
        pair->SetValue(1, 127);
    }
    lowPercent =
        AddDynamicsSlider(page, ID_LOW_PERCENT, wxPoint(270, 270), PERCENT_TRACK, "Low %", false);
    highPercent =
        AddDynamicsSlider(page, ID_HIGH_PERCENT, wxPoint(300, 270), PERCENT_TRACK, "High %", false);
    // The percent sliders keep their single thumb on 0..100, starting and defaulting at 50.
    for (GSlider* percent : {lowPercent, highPercent}) {
        percent->SetRange(0, 100);
        percent->SetValue(0, 50);
        percent->SetDefault(0, 50);
    }
    // The top pair of labels sits above the 32-wide dynamics tracks (which start at y 27), offset
    // 2 px to centre the 28-wide label: (32 - 28) / 2 = 2. The middle pair at 236 sits just below
    // their end at 27 + 207 = 234. The last pair is offset 1 px over the 30-wide percent tracks.
    dynamicsLabels[0] = AddValueLabel(page, wxPoint(272, 12));
    dynamicsLabels[1] = AddValueLabel(page, wxPoint(302, 12));
    dynamicsLabels[2] = AddValueLabel(page, wxPoint(272, 236));
    dynamicsLabels[3] = AddValueLabel(page, wxPoint(302, 236));
    dynamicsLabels[4] = AddValueLabel(page, wxPoint(271, 254));
    dynamicsLabels[5] = AddValueLabel(page, wxPoint(301, 254));

    // labelX 60 lines this label up with the other labelled boxes on the page instead of placing
    // it 35 px after its box.
    AddNumber(page, ID_ANTI_MACHINE_GUN, wxPoint(20, 260), "Anti-MachineGun", 0, 3000, 100, 60);
    numberFields.push_back({ID_ANTI_MACHINE_GUN, &TrackRecord::antiMachineGunTime, nullptr, -1});
    // This box has no label of its own. The check box two pixels higher, at x 60, stands beside it
    // and names it.
    AddNumber(page, ID_CC_VELOCITY_NOTE, wxPoint(20, 290), "", 0, 127, 4);
    numberFields.push_back({ID_CC_VELOCITY_NOTE, &TrackRecord::ccVelocityNote, nullptr, -1});
    AddCheck(page, ID_CC_CONTROLLED_VELOCITY, "Midi CC Controlled Velocity", wxPoint(60, 288));
    checkFields.push_back(
        {ID_CC_CONTROLLED_VELOCITY, &TrackRecord::ccControlledVelocity, nullptr, -1});
    AddButton(page, ID_FULL_VELOCITY, "Full Velocity Control", wxPoint(100, 322), wxSize(144, 26));
    AddNumber(page, ID_CROSSTALK, wxPoint(20, 360), "Crosstalk", 0, 100, 0, 60);
    numberFields.push_back({ID_CROSSTALK, &TrackRecord::crosstalk, nullptr, -1});
}

void TriggerDialog::BuildOutputPage(wxWindow* page) {
    // The six labels and ids run in the order of OutputMode. outputPanels and editorTables are
    // indexed by static_cast<int>(mode), and k here is the same index, so a new mode must keep all
    // three orders together.
    const char* labels[] = {"Basic Output",
                            "Alternating Output",
                            "MidiCC Controlled Output",
                            "Velocity Controlled Output",
                            "Zone Controlled Output",
                            "Sequence Output"};
    const int ids[] = {ID_BASIC_OUTPUT,           ID_ALTERNATING_OUTPUT,
                       ID_CC_CONTROLLED_OUTPUT,   ID_VELOCITY_CONTROLLED_OUTPUT,
                       ID_ZONE_CONTROLLED_OUTPUT, ID_SEQUENCE_OUTPUT};
    for (int k = 0; k < 6; ++k) {
        outputRadios[k] =
            BuildAtRememberedSize(wxString("radio|") + labels[k], [&](const wxSize& size) {
                // Only the first radio gets wxRB_GROUP, which starts one group so that wx makes
                // the six radios exclusive. Rows are 20 apart, from y 20 to 120.
                return new wxRadioButton(page, ids[k], labels[k], wxPoint(10, 20 + 20 * k), size,
                                         k == 0 ? wxRB_GROUP : 0);
            });
        SharedStyle::Give(*outputRadios[k], SharedStyle::LIGHT_INK_WHILE_ENABLED);
        // The longest labels must end before the sub-panels start.
        SharedStyle::Give(*outputRadios[k], SharedStyle::SMALL_TEXT);
    }
    // This is a per-zone field, so each zone keeps its own channel. The range is 1..16 with a
    // default of 10.
    AddNumber(page, ID_MIDI_CHANNEL, wxPoint(10, 145), "Midi Channel", 1, 16, 10);
    numberFields.push_back({ID_MIDI_CHANNEL, &TrackRecord::midiChannel, nullptr, -1});
    AddCheck(page, ID_NOTE_OFF, "Note Off Signals", wxPoint(10, 165));
    checkFields.push_back({ID_NOTE_OFF, &TrackRecord::noteOff, nullptr, -1});
    BuildOutputPanels(page);
}

void TriggerDialog::BuildOutputPanels(wxWindow* page) {
    // Kept because the slot editors are built later, in BuildEditor, as children of this page.
    outputPage = page;
    auto panel = [page] {
        auto* sub = new wxPanel(page, wxID_ANY, OUTPUT_PANEL_AT, OUTPUT_PANEL_SIZE);
        SharedStyle::Give(*sub, SharedStyle::PAGE);
        return sub;
    };
    const int z = -1;  // the current zone
    wxWindow* basic = panel();
    AddNumber(basic, ID_MIDI_NOTE, wxPoint(10, 20), "Midi Note", 0, 127, 1);
    numberFields.push_back({ID_MIDI_NOTE, &TrackRecord::midiNote, nullptr, z});

    // The slot editors' tables; the editors themselves come with their mode
    // (BuildEditor), their fields are known from the start.
    const auto zoneOf = [this] { return currentZone; };
    // The function takes the record as an argument and reads currentZone through zoneOf on each
    // call, not once at build time. The editor therefore follows zone switches. Alternating has no
    // thresholds, so its third table is nullptr.
    editorTables[static_cast<int>(OutputMode::Alternating)] =
        [zoneOf](TrackRecord& r) -> SlotEditor::Tables {
        const int zone = zoneOf();
        return {r.alternatingEnabled[zone], r.alternatingNotes[zone], nullptr};
    };
    // Registered now even though the reset and random controls are created only in BuildEditor: a
    // Field holds an id and a member, not a control.
    numberFields.push_back({ID_ALTERNATING_RESET, &TrackRecord::alternatingResetTime, nullptr, z});
    checkFields.push_back({ID_ALTERNATING_RANDOM, &TrackRecord::alternatingRandom, nullptr, z});
    editorTables[static_cast<int>(OutputMode::CCControlled)] =
        [zoneOf](TrackRecord& r) -> SlotEditor::Tables {
        const int zone = zoneOf();
        return {r.ccControlEnabled[zone], r.ccControlNotes[zone], r.ccControlThresholds[zone]};
    };
    numberFields.push_back({ID_CC_CONTROL_NOTE, &TrackRecord::ccControlNote, nullptr, z});
    editorTables[static_cast<int>(OutputMode::VelocityControlled)] =
        [zoneOf](TrackRecord& r) -> SlotEditor::Tables {
        const int zone = zoneOf();
        return {r.velocityControlEnabled[zone], r.velocityControlNotes[zone],
                r.velocityControlThresholds[zone]};
    };
    // One table for the whole track, whichever zone is shown.
    editorTables[static_cast<int>(OutputMode::ZoneControlled)] =
        [](TrackRecord& r) -> SlotEditor::Tables {
        // The zone-controlled tables are whole arrays of the record, with no zone index, so
        // switching zones does not change what this editor shows.
        return {r.zoneControlEnabled, r.zoneControlNotes, r.zoneControlThresholds};
    };

    wxWindow* sequence = panel();
    // The sequence text is a borderless dark field at the top of the sub-panel, with the folder
    // button beside it at x 95.
    sequenceText = new wxTextCtrl(sequence, wxID_ANY, "", wxPoint(5, 20), wxSize(85, 16),
                                  SharedStyle::BorderlessFieldStyle(0));
    SharedStyle::Give(*sequenceText, SharedStyle::DARK_FIELD);
    SharedStyle::Give(*sequenceText, SharedStyle::BORDERLESS);
    new GButton(sequence, ID_SEQUENCE_FILE, wxPoint(95, 8), Folder(Look::Normal),
                Folder(Look::Hover), Folder(Look::Pressed));
    AddCheck(sequence, ID_SEQUENCE_OVERLAP, "Overlap", wxPoint(5, 55));
    checkFields.push_back({ID_SEQUENCE_OVERLAP, &TrackRecord::sequenceOverlap, nullptr, z});

    // Index order is OutputMode order. The four slot editor positions stay null until BuildEditor
    // stores each editor there.
    outputPanels = {basic, nullptr, nullptr, nullptr, nullptr, sequence};
}

// Modes without an entry in IDS (Basic and Sequence) return nullptr and build nothing. Alternating
// passes 0 as its thresholds id, to match its nullptr threshold table.
SlotEditor* TriggerDialog::BuildEditor(OutputMode mode) {
    const int k = static_cast<int>(mode);
    struct EditorIds {
        OutputMode mode;
        SlotEditor::Ids ids;
    };
    static const EditorIds IDS[] = {
        {OutputMode::Alternating, {ID_ALTERNATING_CHECK, ID_ALTERNATING_FIRST_NOTE, 0}},
        {OutputMode::CCControlled, {ID_CC_CHECK, ID_CC_FIRST_NOTE, ID_CC_THRESHOLDS}},
        {OutputMode::VelocityControlled,
         {ID_VELOCITY_CHECK, ID_VELOCITY_FIRST_NOTE, ID_VELOCITY_THRESHOLDS}},
        {OutputMode::ZoneControlled, {ID_ZONE_CHECK, ID_ZONE_FIRST_NOTE, ID_ZONE_THRESHOLDS}},
    };
    const EditorIds* found = nullptr;
    for (const EditorIds& entry : IDS)
        if (entry.mode == mode) found = &entry;
    if (!found) return nullptr;
    // The editor takes the same place and size on the output page as the basic and sequence
    // sub-panels. It works on edit through the tables function of its mode.
    auto* editor = new SlotEditor(outputPage, OUTPUT_PANEL_AT, OUTPUT_PANEL_SIZE, found->ids, edit,
                                  editorTables[k]);
    // Out of sight until the output mode shows it.
    editor->Hide();
    // The mode's own controls go inside the editor, above its slots: the reset time at (5, 10) and
    // Randomize at (5, 30) for Alternating, and the CC note for CC Controlled. Their fields were
    // already registered in BuildOutputPanels.
    if (mode == OutputMode::Alternating) {
        GNumberBox* reset =
            AddNumber(editor, ID_ALTERNATING_RESET, wxPoint(5, 10), "Reset Time", 1, 3000, 1000);
        ToolTips::Set(reset,
            "The amount of milliseconds to wait for a trigger before resetting back to the first "
            "note.");
        AddCheck(editor, ID_ALTERNATING_RANDOM, "Randomize", wxPoint(5, 30));
        const char* slotTips[] = {"The first note that will play when triggered.",
                                  "The second note that will play when triggered.",
                                  "The third note that will play when triggered."};
        // Tips are set on slots 0..2 only.
        for (int slot = 0; slot < 3; ++slot) ToolTips::Set(editor->NoteBox(slot), slotTips[slot]);
    } else if (mode == OutputMode::CCControlled) {
        GNumberBox* ccNote =
            AddNumber(editor, ID_CC_CONTROL_NOTE, wxPoint(5, 10), "Midi CC Note", 0, 127, 0);
        ToolTips::Set(ccNote, "The incommping midiCC channel that will controll the output played");
    }
    // Once stored, this editor is what outputPanels holds for its mode, in place of null.
    outputPanels[k] = editor;
    return editor;
}

void TriggerDialog::BuildMultiZonePage(wxWindow* page) {
    // waitTime is a single field for the whole track (zoned is nullptr), so it does not change
    // with the current zone.
    GNumberBox* wait = AddNumber(page, ID_WAIT_TIME, wxPoint(20, 20), "WaitTime", 0, 3000, 10, 60);
    ToolTips::Set(wait,
        "This is how long in milliseconds the track will wait for all zones to send a signal "
        "before processing output");
    numberFields.push_back({ID_WAIT_TIME, nullptr, &TrackRecord::waitTime, -1});
    // The detection row starts clear of the "WaitTime" label, however wide
    // the theme's font draws it.
    int rowX = 125;
    // Finds the "WaitTime" label that AddNumber just made and starts the row one pixel past its
    // inclusive right edge, plus the gap. For a right edge of 110 that gives 117, and the row
    // stays at 125; for 130 it gives 137.
    for (wxWindow* child : page->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->GetLabel() == "WaitTime")
            rowX = std::max(rowX, label->GetRect().GetRight() + 1 + LABEL_GAP);
    waitDetect = AddButton(page, ID_WAIT_DETECT, "Detect", wxPoint(rowX, 17), SMALL_BUTTON_SIZE);
    const char* labels[] = {"Reset", "Ok", "Cancel"};
    for (int k = 0; k < 3; ++k) {
        // Reset shares Detect's x, and the row's buttons are 68 apart at 60 wide, leaving 8 px
        // between them. All three start hidden.
        waitRow[k] = AddButton(page, ID_WAIT_RESET + k, labels[k], wxPoint(rowX + 68 * k, 17),
                               SMALL_BUTTON_SIZE);
        waitRow[k]->Hide();
    }
    for (int k = 0; k < 3; ++k) {
        // fixedZone k ties each box to one zone's entry, whatever zone is current, so all three
        // priorities are shown at once. The range is -127..127.
        AddNumber(page, ID_ZONE_PRIORITY_1 + k, wxPoint(20, 50 + 20 * k),
                  wxString::Format("Zone %d Priority", k + 1), -127, 127, 0, 60);
        numberFields.push_back({ID_ZONE_PRIORITY_1 + k, &TrackRecord::zonePriority, nullptr, k});
    }
    for (int k = 0; k < 3; ++k) {
        AddNumber(page, ID_ZONE_GRAVITY_1 + k, wxPoint(20, 110 + 20 * k),
                  wxString::Format("Zone %d Position Gravity", k + 1), -127, 127, 0, 60);
        numberFields.push_back({ID_ZONE_GRAVITY_1 + k, &TrackRecord::zoneGravity, nullptr, k});
    }
    // Like the wait time, velocity balance is one value for the whole track.
    AddNumber(page, ID_VELOCITY_BALANCE, wxPoint(20, 170), "Velocity Balance", 0, 127, 0, 60);
    numberFields.push_back({ID_VELOCITY_BALANCE, nullptr, &TrackRecord::velocityBalance, -1});
    // A plain wxButton that is not kept, sized from a remembered size when one exists.
    BuildAtRememberedSize("button|Average", [page](const wxSize& size) {
        return new wxButton(page, ID_AVERAGE, "Average", wxPoint(200, 165), size);
    });
    AddCheck(page, ID_LAST_ZONE_RIM, "Last Zone is a Rim", wxPoint(20, 200));
    checkFields.push_back({ID_LAST_ZONE_RIM, nullptr, &TrackRecord::lastZoneIsRim, -1});
    AddCheck(page, ID_CC_OUTPUT, "Enable CC Output", wxPoint(20, 222));
    checkFields.push_back({ID_CC_OUTPUT, nullptr, &TrackRecord::ccOutput, -1});
    // Each row gives its label, range, default and whole-track member. The loop below builds the
    // rows 20 apart at y 250, 270, 290 and 310, each with its label at x 60.
    const struct {
        int id;
        const char* label;
        int min, max, defaultValue;
        int32_t TrackRecord::*field;
    } ccRows[] = {
        {ID_CC_OUTPUT_CHANNEL, "Midi CC Output Channel", 1, 16, 10, &TrackRecord::ccOutputChannel},
        {ID_CC_OUTPUT_NOTE, "Midi CC Output Note", 0, 127, 1, &TrackRecord::ccOutputNote},
        {ID_CC_OUTPUT_LIMITER_HIGH, "Limiter (High)", 0, 127, 127,
         &TrackRecord::ccOutputLimiterHigh},
        {ID_CC_OUTPUT_LIMITER_LOW, "Limiter (Low)", 0, 127, 0, &TrackRecord::ccOutputLimiterLow},
    };
    int y = 250;
    for (const auto& row : ccRows) {
        AddNumber(page, row.id, wxPoint(20, y), row.label, row.min, row.max, row.defaultValue, 60);
        numberFields.push_back({row.id, nullptr, row.field, -1});
        y += 20;
    }
}
