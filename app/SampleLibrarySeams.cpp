#include "app/SampleLibrarySeams.h"

#include "app/MainPanel.h"
#include "app/ShellSeams.h"
#include "playback/SampleLibrary.h"
#include "storage/Conversions.h"
#include "storage/MainDataFile.h"

void AddSampleLibrarySeams(ShellSeams& seams) {
    // Without a library the folder read stays in the record, so the next
    // write keeps it.
    seams.collectSamplesFolder = [](MainPanel& panel, MainDataRecord& r) {
        if (panel.sampleLibrary) r.samplesFolder = ConvToStdString(panel.sampleLibrary->folder);
    };
    // The data file's bytes are UTF-8, or Latin-1 from an older file.
    seams.setSamplesFolder = [](MainPanel& panel, const std::string& folder) {
        if (panel.sampleLibrary)
            panel.sampleLibrary->folder = TextFromBytes(folder.data(), folder.size());
    };
}
