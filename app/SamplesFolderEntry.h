#pragma once
// The main data file's samples folder, the sample library's.

#include "app/DataFilePart.h"

class SampleLibrary;

class SamplesFolderEntry : public DataFilePart {
public:
    explicit SamplesFolderEntry(SampleLibrary& samples) : library(samples) {}
    void Collect(MainDataRecord& r) const override;
    void Apply(const MainDataRecord& r, DataFileStep step) override;

private:
    SampleLibrary& library;
};
