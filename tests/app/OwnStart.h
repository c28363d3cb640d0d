#pragma once
// A main window of the program's own, started on a "KOV.dat" the test wrote
// (none: a first start); on leaving it goes, writing the data file, and the
// program's own panel takes the engine back.

#include "GuiTestApp.h"

#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "storage/MainDataFile.h"
#include "widgets/ModalService.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct OwnStart {
    explicit OwnStart(const MainDataRecord* record, const std::string& fileVersion = "0.521") {
        std::remove("KOV.dat");
        if (record) {
            std::string error;
            EXPECT_TRUE(WriteMainDataFile("KOV.dat", *record, fileVersion, &error)) << error;
        }
        requestsBefore = GuiTest::ModalRequests().size();
        frame = new MainFrame(nullptr, "Korvadin", "0.521", GuiTest::ProgramParts());
        GuiTest::Pump(200);
    }
    ~OwnStart() { Close(); }
    void Close() {
        if (!frame) return;
        frame->Destroy();
        frame = nullptr;
        GuiTest::Pump(300);
        GuiTest::GiveEngineBackToProgram();
    }
    std::vector<ModalRequest> NewRequests() const {
        const auto& all = GuiTest::ModalRequests();
        return {all.begin() + static_cast<long>(requestsBefore), all.end()};
    }
    MainPanel& panel() { return *frame->mainPanel; }
    Program& program() { return *frame->program; }

    MainFrame* frame = nullptr;
    size_t requestsBefore = 0;
};

// A data file of this version that shows neither the splash screen nor the
// version notes.
inline MainDataRecord NotesOff() {
    MainDataRecord record;
    record.splashScreen = 0;
    record.showVersionNotes = 0;
    record.frameX = 30, record.frameY = 40;
    return record;
}
