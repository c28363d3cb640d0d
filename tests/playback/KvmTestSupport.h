#pragma once
// What the media document tests share: file dialogs answered from a queue,
// and a clock the test steps by hand.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "playback/KvmDocumentUi.h"

class ScriptedKvmUi : public KvmDocumentUi {
public:
    struct Request {
        FileDialog dialog;
        std::string folder;
        std::string proposedName;
    };

    Choice ChooseFile(FileDialog dialog, const std::string& folder,
                      const std::string& proposedName) override {
        requests.push_back({dialog, folder, proposedName});
        if (answers.empty()) return {};
        Choice choice = answers.front();
        answers.pop_front();
        return choice;
    }

    // The next file dialog chooses `name` in `folder`.
    void WillChoose(const std::string& folder, const std::string& name) {
        answers.push_back({true, folder, name});
    }
    void WillCancel() { answers.push_back({}); }

    std::deque<Choice> answers;
    std::vector<Request> requests;
};

// Milliseconds that move only when the test says so.
struct ManualTime {
    int64_t now = 1000;
    auto Source() {
        return [this] { return now; };
    }
};
