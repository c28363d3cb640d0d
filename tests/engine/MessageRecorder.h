#pragma once
// The tests' one stand-in for the message service: keeps every box and
// question in the order asked and answers each question as told.

#include "engine/MessageService.h"

#include <string>
#include <vector>

class MessageRecorder : public MessageService {
public:
    MessageRecorder() = default;
    // Also notes "message <caption>: <text>" and "ask <caption>: <text>" in
    // `calls`, among what a recording window notes there.
    explicit MessageRecorder(std::vector<std::string>& calls) : calls(&calls) {}

    void Show(const std::string& caption, const std::string& text, int look) override {
        Keep("message", caption, text, look);
    }
    bool Ask(const std::string& caption, const std::string& text, int look) override {
        Keep("ask", caption, text, look);
        return answer;
    }

    // The texts of the boxes captioned `caption`, in order.
    std::vector<std::string> TextsCaptioned(const std::string& caption) const {
        std::vector<std::string> found;
        for (size_t i = 0; i < texts.size(); ++i)
            if (captions[i] == caption) found.push_back(texts[i]);
        return found;
    }
    void Clear() {
        captions.clear();
        texts.clear();
        looks.clear();
        questions.clear();
    }

    // What every question is answered (false: No).
    bool answer = false;
    // Per box, in order: its caption, text, look and whether it asked.
    std::vector<std::string> captions;
    std::vector<std::string> texts;
    std::vector<int> looks;
    std::vector<bool> questions;

private:
    void Keep(const char* kind, const std::string& caption, const std::string& text, int look) {
        captions.push_back(caption);
        texts.push_back(text);
        looks.push_back(look);
        questions.push_back(std::string(kind) == "ask");
        if (calls) calls->push_back(std::string(kind) + " " + caption + ": " + text);
    }

    std::vector<std::string>* calls = nullptr;
};
