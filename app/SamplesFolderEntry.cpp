#include "app/SamplesFolderEntry.h"

#include "playback/SampleLibrary.h"
#include "storage/Conversions.h"
#include "storage/MainDataFile.h"

void SamplesFolderEntry::Collect(MainDataRecord& r) const {
    r.samplesFolder = ConvToStdString(library.folder);
}

void SamplesFolderEntry::Apply(const MainDataRecord& r, DataFileStep step) {
    if (step != DataFileStep::OptionsRead) return;
    // The data file's bytes are UTF-8, or Latin-1 from an older file.
    library.folder = TextFromBytes(r.samplesFolder.data(), r.samplesFolder.size());
}
