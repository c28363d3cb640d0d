#pragma once
// The main data file's status log entries: its place, size, shown state and
// "Log To File".

#include "app/DataFilePart.h"

class StatusDialog;

class StatusLogEntries : public DataFilePart {
public:
    explicit StatusLogEntries(StatusDialog& statusLog) : log(statusLog) {}
    void Collect(MainDataRecord& r) const override;
    void Apply(const MainDataRecord& r, DataFileStep step) override;

private:
    StatusDialog& log;
};
