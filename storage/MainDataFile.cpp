#include "storage/MainDataFile.h"

#include "storage/AtomicSave.h"
#include "storage/BoundedReader.h"
#include "storage/ByteWriter.h"
#include "storage/KitVersion.h"

#include <unistd.h>

namespace {

// Files of versions up to this one end after the axis limits.
const char* const LAST_VERSION_WITHOUT_SAMPLES = "0.430b";
// More devices than any machine offers: a larger count is a damaged file.
const int32_t MAX_NAMES = 1024;
// Longer than any folder or device name; a larger count is a damaged file.
const int32_t MAX_TEXT = 65536;
// Far more than every field at its longest: a larger file is not a data file.
const size_t MAX_FILE_BYTES = 64 * 1024 * 1024;

// The accepted range of each number; a stored value outside it keeps the
// value in force.
struct Range {
    int32_t low, high;
    bool Holds(int32_t value) const { return value >= low && value <= high; }
};
const Range ANY{INT32_MIN, INT32_MAX};
const Range FRAME_WIDTH{100, 32767};
const Range FRAME_HEIGHT{30, 32767};
const Range WINDOW_SIZE{0, 32767};
const Range POSITION{-32768, 32767};
// 0 lets the audio library choose.
const Range SAMPLE_RATE{0, 384000};
const int32_t LOWEST_SAMPLE_RATE = 8000;
const Range AUDIO_BUFFER{0, 16384};
const Range WHEEL_STEP{1, 127};
const Range RETRIGGER_SAFETY{1, 20};
const Range LEARN_THRESHOLD{1, 250};
const Range VELOCITY_STEPS{0, 127};
const Range POLL_PERIOD{0, 1000};
const Range AXIS_LIMIT{0, 65000};

bool IsSampleRate(int32_t rate) {
    return rate == 0 || (SAMPLE_RATE.Holds(rate) && rate >= LOWEST_SAMPLE_RATE);
}

// Reads fields from the bytes of a file through the bounded reader. Once a
// read fails nothing after it is trusted: numbers keep their values and texts
// and lists read as empty. Texts keep their stored bytes.
class FieldReader {
public:
    explicit FieldReader(const std::vector<uint8_t>& fileBytes) : reader(fileBytes) {}

    void Flag(uint8_t& value) {
        const uint8_t stored = reader.ReadByte();
        if (!reader.failed()) value = stored != 0 ? 1 : 0;
    }
    void Int(int32_t& value, Range range = ANY) {
        const int32_t stored = reader.ReadInt32();
        if (!reader.failed() && range.Holds(stored)) value = stored;
    }
    void Rate(int32_t& value) {
        const int32_t stored = reader.ReadInt32();
        if (!reader.failed() && IsSampleRate(stored)) value = stored;
    }
    void Text(std::string& value) {
        value.clear();
        // The count is checked against the bytes left before they are taken.
        const int32_t count = reader.ReadCount(MAX_TEXT, 1);
        if (reader.failed() || count == 0) return;
        value.resize(static_cast<size_t>(count));
        if (!reader.ReadBytes(&value[0], value.size())) value.clear();
    }
    void List(std::vector<std::string>& names) {
        names.clear();
        const int32_t count = reader.ReadInt32();
        if (reader.failed()) return;
        // Each name takes at least its four count bytes.
        if (count < 0 || count > MAX_NAMES || static_cast<size_t>(count) > reader.left() / 4) {
            broken = true;
            return;
        }
        for (int32_t i = 0; i < count && !failed(); ++i) {
            std::string name;
            Text(name);
            if (!failed()) names.push_back(name);
        }
    }
    // One field ends; counts the fields read in full.
    void EndField() {
        if (!failed()) ++fieldsRead;
    }
    bool failed() const { return broken || reader.failed(); }

    int fieldsRead = 0;

private:
    BoundedReader reader;
    bool broken = false;  // a name count that cannot be right
};

// Writes the same fields into a file image.
class FieldWriter {
public:
    void Flag(uint8_t value) { image.WriteFlag(value != 0); }
    void Int(int32_t value, Range = ANY) { image.WriteInt32(value); }
    void Rate(int32_t value) { image.WriteInt32(value); }
    void Text(const std::string& value) { image.WriteString(value); }
    void List(const std::vector<std::string>& names) {
        image.WriteInt32(static_cast<int32_t>(names.size()));
        for (const std::string& name : names) image.WriteString(name);
    }
    void EndField() {}

    ByteWriter image;
};

// Fields 2 to 35 in file order, for the reader and the writer alike.
// `Record` is MainDataRecord, const for the writer.
template <class Io, class Record>
void VisitFields(Io& io, Record& r, bool hasSamplesFolder) {
    io.Flag(r.splashScreen), io.EndField();
    io.Flag(r.maximized), io.EndField();
    io.Int(r.frameWidth, FRAME_WIDTH), io.Int(r.frameHeight, FRAME_HEIGHT), io.EndField();
    io.Int(r.frameX, POSITION), io.Int(r.frameY, POSITION), io.EndField();
    io.Int(r.statusWidth, WINDOW_SIZE), io.Int(r.statusHeight, WINDOW_SIZE), io.EndField();
    io.Int(r.statusX, POSITION), io.Int(r.statusY, POSITION), io.EndField();
    io.Flag(r.statusShown), io.EndField();
    io.Flag(r.toolTips), io.EndField();
    io.Rate(r.inputSampleRate), io.EndField();
    io.Rate(r.outputSampleRate), io.EndField();
    io.Int(r.audioBuffer, AUDIO_BUFFER), io.EndField();
    io.Text(r.inputApi), io.EndField();
    io.Text(r.outputApi), io.EndField();
    io.List(r.audioInputs), io.EndField();
    io.List(r.audioOutputs), io.EndField();
    io.List(r.midiInputs), io.EndField();
    io.List(r.midiOutputs), io.EndField();
    io.List(r.gameDevices), io.EndField();
    io.Flag(r.liveMode), io.EndField();
    io.Text(r.startupFolder), io.EndField();
    io.Text(r.startupFile), io.EndField();
    io.Flag(r.meters), io.EndField();
    io.Int(r.mouseSensitivity, WHEEL_STEP), io.EndField();
    io.Flag(r.midiThru), io.EndField();
    for (int channel = 0; channel < 16; ++channel) io.Flag(r.midiInputChannels[channel]);
    io.EndField();
    io.Flag(r.showVersionNotes), io.EndField();
    io.Flag(r.logToFile), io.EndField();
    io.Int(r.retriggerSafty, RETRIGGER_SAFETY), io.EndField();
    io.Int(r.retriggerThreshold, LEARN_THRESHOLD), io.EndField();
    io.Int(r.flamAdjustment, VELOCITY_STEPS), io.EndField();
    io.Int(r.rollAdjustment, VELOCITY_STEPS), io.EndField();
    io.Int(r.joystickPollSpeed, POLL_PERIOD), io.EndField();
    for (auto& limit : r.joyMax) io.Int(limit, AXIS_LIMIT);
    io.EndField();
    if (hasSamplesFolder) {
        // Stored three times; the last copy read is the one kept.
        for (int copy = 0; copy < 3; ++copy) io.Text(r.samplesFolder);
        io.EndField();
    }
}

}  // namespace

bool MainDataRecord::operator==(const MainDataRecord& o) const {
    return MainDataBytes(*this, "") == MainDataBytes(o, "") &&
           midiInputChannels[16] == o.midiInputChannels[16];
}

const char* MainDataMessage(MainDataStatus status) {
    switch (status) {
        case MainDataStatus::Blank:
            return "The main Data file is blank.. Re-creating data file.";
        case MainDataStatus::OutOfDate:
            return "The main Data file is out of date.. Re-creating data file.";
        case MainDataStatus::IncorrectSize:
            return "The main Data file is of incorrect size";
        default:
            return "";
    }
}

MainDataReadResult ReadMainDataBytes(const std::vector<uint8_t>& bytes, const std::string& version,
                                     MainDataRecord& record) {
    MainDataReadResult result;
    if (bytes.empty()) {
        result.status = MainDataStatus::Blank;
        return result;
    }
    FieldReader reader(bytes);
    std::string header;
    reader.Text(header);
    reader.EndField();
    if (header.size() >= 4) result.fileVersion = header.substr(4);
    if (reader.failed() || !CheckFileVersion(header, version)) {
        result.status = MainDataStatus::OutOfDate;
        result.newerVersion = !reader.failed() && VersionAfter(header, FileHeader(version));
        result.fieldsRead = 0;
        return result;
    }

    VisitFields(reader, record, VersionAfter(result.fileVersion, LAST_VERSION_WITHOUT_SAMPLES));
    // The file has no place for channel 16's switch: it stays on, as on a
    // start without a file.
    record.midiInputChannels[16] = 1;

    std::string trailer;
    reader.Text(trailer);
    reader.EndField();
    result.fieldsRead = reader.fieldsRead;
    result.status = !reader.failed() && trailer == header ? MainDataStatus::Read
                                                          : MainDataStatus::IncorrectSize;
    return result;
}

MainDataReadResult ReadMainDataFile(const std::string& path, const std::string& version,
                                    MainDataRecord& record) {
    MainDataReadResult result;
    if (::access(path.c_str(), F_OK) != 0) return result;  // Missing
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes, MAX_FILE_BYTES, nullptr)) {
        result.status = MainDataStatus::Unreadable;
        return result;
    }
    return ReadMainDataBytes(bytes, version, record);
}

uint8_t ReadSplashOption(const std::string& path, const std::string& version) {
    std::vector<uint8_t> bytes;
    if (::access(path.c_str(), F_OK) != 0 || !ReadFileBytes(path, bytes, MAX_FILE_BYTES, nullptr))
        return 1;
    FieldReader reader(bytes);
    std::string header;
    reader.Text(header);
    // Exactly this version's header: a file of another version shows the
    // splash whatever it stored.
    if (reader.failed() || header != FileHeader(version)) return 1;
    uint8_t splash = 1;
    reader.Flag(splash);
    return reader.failed() ? 1 : splash;
}

std::vector<uint8_t> MainDataBytes(const MainDataRecord& record, const std::string& version) {
    FieldWriter writer;
    const std::string header = FileHeader(version);
    writer.Text(header);
    VisitFields(writer, record, true);
    writer.Text(header);
    return writer.image.Release();
}

bool WriteMainDataFile(const std::string& path, const MainDataRecord& record,
                       const std::string& version, std::string* error) {
    return SaveFileAtomically(path, MainDataBytes(record, version), error);
}

bool KeepCopyOfDataFile(const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    return ReadFileBytes(path, bytes, MAX_FILE_BYTES, error) &&
           SaveFileAtomically(path + ".bak", bytes, error);
}
