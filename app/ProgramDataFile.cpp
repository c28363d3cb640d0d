// The main data file: "KOV.dat" read and applied once at start, in the
// order that opens the devices before the start-up kit loads, and written
// right after the read and at shutdown.
#include "app/AppPictures.h"
#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "tracks/KitCommands.h"
#include "devices/AudioDevices.h"
#include "devices/MidiDevices.h"
#include "dialogs/NotesDialog.h"
#include "engine/TrackStore.h"
#include "storage/Conversions.h"
#include "storage/MainDataFile.h"
#include "widgets/ModalService.h"
#include "widgets/ScreenPlace.h"
#include "widgets/ToolTips.h"
#include "widgets/ShownInPlace.h"

namespace {

const char* const DATA_FILE = "KOV.dat";

void Report(wxWindow& panel, const wxString& message) {
    ModalService::ShowMessageBox(message, wxEmptyString, wxOK | wxCENTRE | wxSTAY_ON_TOP, &panel);
}

std::string Bytes(const wxString& text) {
    return ConvToStdString(text);
}

wxString Text(const std::string& bytes) {
    return TextFromBytes(bytes.data(), bytes.size());
}

}  // namespace

// Every value of the data file as the program holds it now. Values whose
// owner is not there keep what the record held.
void Program::CollectDataRecord(MainDataRecord& r) {
    r.splashScreen = splashScreen;
    r.maximized = mainFrame.maximized;
    r.frameWidth = mainFrame.size.GetWidth();
    r.frameHeight = mainFrame.size.GetHeight();
    r.frameX = mainFrame.position.x;
    r.frameY = mainFrame.position.y;
    r.toolTips = toolTips;
    CollectOwnedValues(r);
    if (audioDevices) {
        r.audioInputs = audioDevices->InputsToStore();
        r.audioOutputs = audioDevices->OutputsToStore();
    }
    if (midiDevices) {
        r.midiInputs = midiDevices->InputsToStore();
        r.midiOutputs = midiDevices->OutputsToStore();
    }
    r.liveMode = trackStore->liveMode;
    r.startupFolder = Bytes(startupFolder);
    r.startupFile = Bytes(startupFile);
    r.meters = trackStore->meters;
    r.mouseSensitivity = trackStore->mouseSensitivity;
    r.midiThru = trackStore->midiThru;
    for (size_t channel = 0; channel < r.midiInputChannels.size(); ++channel)
        r.midiInputChannels[channel] = trackStore->midiInputChannels[channel];
    r.showVersionNotes = showVersionNotes;
    r.retriggerSafty = trackStore->retriggerSafty;
    r.retriggerThreshold = trackStore->retriggerThreshold;
    r.flamAdjustment = trackStore->flamAdjustment;
    r.rollAdjustment = trackStore->rollAdjustment;
}

// The values that the audio layer and the parts with entries of their own
// hold themselves.
void Program::CollectOwnedValues(MainDataRecord& r) {
    if (audioDevices) {
        r.inputSampleRate = audioDevices->inputSampleRate;
        r.outputSampleRate = AudioDevices::outputSampleRate;
        r.audioBuffer = audioDevices->audioBuffer;
        r.inputApi = audioDevices->inputApi;
        r.outputApi = audioDevices->outputApi;
    }
    for (const auto& part : dataFileParts) part->Collect(r);
}

void Program::LoadDataFile() {
    const auto applyParts = [this](const MainDataRecord& record, DataFileStep step) {
        for (const auto& part : dataFileParts) part->Apply(record, step);
    };
    // What a missing file leaves: the program's defaults, and for the audio
    // rates, interfaces, axis limits and samples folder what their owners
    // start with.
    dataRecord = std::make_shared<MainDataRecord>();
    MainDataRecord& r = *dataRecord;
    r.frameX = mainFrame.position.x;
    r.frameY = mainFrame.position.y;
    CollectOwnedValues(r);
    const MainDataRecord defaults = r;

    const MainDataReadResult read = ReadMainDataFile(DATA_FILE, Bytes(version), r);
    const bool accepted =
        read.status == MainDataStatus::Read || read.status == MainDataStatus::IncorrectSize;
    if (read.status == MainDataStatus::Blank || read.status == MainDataStatus::OutOfDate)
        Report(panel, MainDataMessage(read.status));
    if (read.newerVersion) {
        // The write that follows would lose what a newer version stored.
        std::string error;
        if (!KeepCopyOfDataFile(DATA_FILE, &error))
            Report(panel, "The main Data file of a newer version could not be kept.\n" +
                              wxString::FromUTF8(error));
    }
    if (!accepted) r = defaults;

    splashScreen = r.splashScreen;
    mainFrame.maximized = r.maximized;
    mainFrame.size = wxSize(r.frameWidth, r.frameHeight);
    const wxPoint stored(r.frameX, r.frameY);
    if (IsOnScreen(stored, mainFrame.size)) {
        mainFrame.position = stored;
        // Where no usable file places it, the window manager does.
        mainFrame.placedFromFile = accepted;
    }
    toolTips = r.toolTips;

    if (accepted) {
        if (audioDevices) {
            audioDevices->StopStreams();
            audioDevices->CloseStreams();
            audioDevices->inputSampleRate = r.inputSampleRate;
            AudioDevices::outputSampleRate = r.outputSampleRate;
            audioDevices->SetAudioBuffer(r.audioBuffer);
            audioDevices->LoadInputApi(r.inputApi);
            audioDevices->LoadOutputApi(r.outputApi);
            audioDevices->SetInputs(r.audioInputs);
            audioDevices->SetOutputs(r.audioOutputs);
            audioDevices->StartStreams();
        }
        if (midiDevices) {
            midiDevices->StopInputs();
            midiDevices->SetInputs(r.midiInputs);
            midiDevices->SetOutputs(r.midiOutputs);
            midiDevices->StartInputs();
        }
        applyParts(r, DataFileStep::DevicesOpened);
    }

    trackStore->liveMode = r.liveMode;
    startupFolder = Text(r.startupFolder);
    startupFile = Text(r.startupFile);
    // The kit loads once the devices are open, before the engine options
    // that follow are read.
    if (accepted && !startupFolder.empty() && !startupFile.empty())
        kitCommands->LoadKit(startupFolder, startupFile);

    trackStore->meters = r.meters;
    trackStore->mouseSensitivity = r.mouseSensitivity;
    trackStore->midiThru = r.midiThru;
    for (size_t channel = 0; channel < r.midiInputChannels.size(); ++channel)
        trackStore->midiInputChannels[channel] = r.midiInputChannels[channel] != 0;
    showVersionNotes = r.showVersionNotes;
    // The notes are shown once after every change of version.
    if (accepted && read.fileVersion != Bytes(version)) showVersionNotes = 1;
    trackStore->retriggerSafty = r.retriggerSafty;
    trackStore->retriggerThreshold = r.retriggerThreshold;
    trackStore->flamAdjustment = r.flamAdjustment;
    trackStore->rollAdjustment = r.rollAdjustment;
    if (accepted) applyParts(r, DataFileStep::OptionsRead);
    if (read.status == MainDataStatus::IncorrectSize) Report(panel, MainDataMessage(read.status));

    // The window state.
    if (mainFrame.maximized) {
        mainFrame.Move(mainFrame.position);
        mainFrame.Maximize();
    } else {
        mainFrame.SetSize(mainFrame.size);
        mainFrame.Move(mainFrame.position);
    }
    applyParts(r, DataFileStep::WindowsPlaced);
    ToolTips::Enable(toolTips != 0);
    if (showVersionNotes && !notesDialog) {
        notesDialog = new NotesDialog(showVersionNotes, AppPictures::AppIcon());
        notesDialog->CentreOnScreen();
        ShowInPlace(*notesDialog);
        notesDialog->SetFocus();
    }
}

void Program::SaveDataFile() {
    if (!dataRecord) dataRecord = std::make_shared<MainDataRecord>();
    CollectDataRecord(*dataRecord);
    std::string error;
    if (!WriteMainDataFile(DATA_FILE, *dataRecord, Bytes(version), &error))
        Report(panel, "The main Data file could not be saved.\n" + wxString::FromUTF8(error));
}
