#include "storage/MainDataFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace {

const char* const HEADER_PREFIX = "KOV ";
// The oldest file version this program reads.
const char* const OLDEST_HEADER = "KOV 0.427b";
// Files of versions up to this one end after the axis limits.
const char* const LAST_VERSION_WITHOUT_SAMPLES = "0.430b";
// More devices than any machine offers: a larger count is a damaged file.
const int32_t MAX_NAMES = 1024;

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

// Reads fields from the bytes of a file. Every count is checked against the
// bytes left; once a read fails nothing after it is trusted: numbers keep
// their values and texts and lists read as empty.
class FieldReader {
public:
    explicit FieldReader(const std::string& fileBytes) : bytes(fileBytes) {}

    void Flag(uint8_t& value) {
        if (!Take(1)) return;
        value = bytes[at - 1] != 0 ? 1 : 0;
    }
    void Int(int32_t& value, Range range = ANY) {
        int32_t stored = 0;
        if (!RawInt(stored)) return;
        if (range.Holds(stored)) value = stored;
    }
    void Rate(int32_t& value) {
        int32_t stored = 0;
        if (!RawInt(stored)) return;
        if (IsSampleRate(stored)) value = stored;
    }
    void Text(std::string& value) {
        value.clear();
        int32_t count = 0;
        if (!RawInt(count)) return;
        if (count < 0 || static_cast<size_t>(count) > Left()) {
            failed = true;
            return;
        }
        value.assign(bytes, at, static_cast<size_t>(count));
        at += static_cast<size_t>(count);
    }
    void List(std::vector<std::string>& names) {
        names.clear();
        int32_t count = 0;
        if (!RawInt(count)) return;
        // Each name takes at least its four count bytes.
        if (count < 0 || count > MAX_NAMES || static_cast<size_t>(count) > Left() / 4) {
            failed = true;
            return;
        }
        for (int32_t i = 0; i < count && !failed; ++i) {
            std::string name;
            Text(name);
            if (!failed) names.push_back(name);
        }
    }
    // One field ends; counts the fields read in full.
    void EndField() {
        if (!failed) ++fieldsRead;
    }

    bool failed = false;
    int fieldsRead = 0;

private:
    size_t Left() const { return bytes.size() - at; }
    bool Take(size_t count) {
        if (failed || Left() < count) {
            failed = true;
            return false;
        }
        at += count;
        return true;
    }
    bool RawInt(int32_t& value) {
        if (!Take(4)) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at - 4);
        value = static_cast<int32_t>(
            static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
            static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
        return true;
    }

    const std::string& bytes;
    size_t at = 0;
};

// Writes the same fields into a file image.
class FieldWriter {
public:
    void Flag(uint8_t value) { bytes.push_back(static_cast<char>(value != 0 ? 1 : 0)); }
    void Int(int32_t value, Range = ANY) {
        const auto u = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(u >> shift));
    }
    void Rate(int32_t value) { Int(value); }
    void Text(const std::string& value) {
        Int(static_cast<int32_t>(value.size()));
        bytes += value;
    }
    void List(const std::vector<std::string>& names) {
        Int(static_cast<int32_t>(names.size()));
        for (const std::string& name : names) Text(name);
    }
    void EndField() {}

    std::string bytes;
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

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

std::string ErrorText(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        if (error) *error = ErrorText("Cannot create", temporary);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    written = ::fsync(fileno(file)) == 0 && written;
    if (std::fclose(file) != 0) written = false;
    if (!written) {
        if (error) *error = ErrorText("Cannot write", temporary);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (error) *error = ErrorText("Cannot replace", path);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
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

bool CheckFileVersion(const std::string& header, const std::string& version) {
    return header >= OLDEST_HEADER && header <= MainDataHeader(version);
}

std::string MainDataHeader(const std::string& version) {
    return HEADER_PREFIX + version;
}

MainDataReadResult ReadMainDataBytes(const std::string& bytes, const std::string& version,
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
    if (reader.failed || !CheckFileVersion(header, version)) {
        result.status = MainDataStatus::OutOfDate;
        result.newerVersion = !reader.failed && header > MainDataHeader(version);
        result.fieldsRead = 0;
        return result;
    }

    VisitFields(reader, record, result.fileVersion > LAST_VERSION_WITHOUT_SAMPLES);
    // The file has no place for channel 16's switch: it stays on, as on a
    // start without a file.
    record.midiInputChannels[16] = 1;

    std::string trailer;
    reader.Text(trailer);
    reader.EndField();
    result.fieldsRead = reader.fieldsRead;
    result.status =
        !reader.failed && trailer == header ? MainDataStatus::Read : MainDataStatus::IncorrectSize;
    return result;
}

MainDataReadResult ReadMainDataFile(const std::string& path, const std::string& version,
                                    MainDataRecord& record) {
    MainDataReadResult result;
    if (::access(path.c_str(), F_OK) != 0) return result;  // Missing
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        result.status = MainDataStatus::Unreadable;
        return result;
    }
    return ReadMainDataBytes(bytes, version, record);
}

uint8_t ReadSplashOption(const std::string& path, const std::string& version) {
    std::string bytes;
    if (::access(path.c_str(), F_OK) != 0 || !ReadWholeFile(path, bytes)) return 1;
    FieldReader reader(bytes);
    std::string header;
    reader.Text(header);
    // Exactly this version's header: a file of another version shows the
    // splash whatever it stored.
    if (reader.failed || header != MainDataHeader(version)) return 1;
    uint8_t splash = 1;
    reader.Flag(splash);
    return reader.failed ? 1 : splash;
}

std::string MainDataBytes(const MainDataRecord& record, const std::string& version) {
    FieldWriter writer;
    const std::string header = MainDataHeader(version);
    writer.Text(header);
    VisitFields(writer, record, true);
    writer.Text(header);
    return writer.bytes;
}

bool WriteMainDataFile(const std::string& path, const MainDataRecord& record,
                       const std::string& version, std::string* error) {
    return WriteFileAtomically(path, MainDataBytes(record, version), error);
}

bool KeepCopyOfDataFile(const std::string& path, std::string* error) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        if (error) *error = ErrorText("Cannot read", path);
        return false;
    }
    return WriteFileAtomically(path + ".bak", bytes, error);
}
