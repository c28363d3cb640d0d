/*
 * Checks that ModalMessages turns each MessageService look into a wx message box style and sends
 * every box through ModalService. A ScopedModalAnswerer records each ModalRequest and returns a
 * fixed ModalAnswer, so no box appears on screen. The tests then read the style, text, caption and
 * parent of each request and the result of a question.
 */
#include "widgets/ModalMessages.h"

#include "widgets/ModalService.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

namespace {

// Each look the headless parts ask for becomes exactly the message box
// style their boxes have always had.
TEST(ModalMessages, EachLookIsItsMessageBoxStyle) {
    using M = MessageService;
    // Each MessageService look and whether a Yes/No question is asked, paired with the wx style
    // its box must get.
    const struct {
        const char* name;
        int look;
        bool question;
        long style;
    } cases[] = {
        {"engine box", M::ON_TOP | M::CENTRED, false, wxOK | wxSTAY_ON_TOP | wxCENTRE},
        {"learn question", M::ON_TOP | M::CENTRED, true, wxYES_NO | wxSTAY_ON_TOP | wxCENTRE},
        {"track store message", M::CENTRED, false, wxOK | wxCENTRE},
        {"playback message", M::INFORMATION_ICON | M::CENTRED, false,
         wxOK | wxICON_INFORMATION | wxCENTRE},
        {"media document message", M::PLAIN, false, wxOK},
        {"media file error", M::ERROR_ICON, false, wxOK | wxICON_ERROR},
    };
    // With Yes as the answer, Ask must return true in the question case.
    ModalAnswer yes;
    yes.code = wxYES;
    ScopedModalAnswerer answerer(yes);
    // Made without an owner window, so every request's parent is null.
    ModalMessages messages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up over the cases, so the count is compared with the count before each
        // one.
        const size_t before = answerer.Requests().size();
        if (c.question)
            EXPECT_TRUE(messages.Ask("Channel in use", "Überschrift", c.look));
        else
            messages.Show("Message", "Überschrift", c.look);
        ASSERT_EQ(answerer.Requests().size(), before + 1);
        const ModalRequest& box = answerer.Requests().back();
        EXPECT_EQ(box.kind, ModalRequest::Kind::Message);
        EXPECT_EQ(box.style, c.style);
        // The second argument is the box's text; it is converted from UTF-8, so the umlaut must
        // survive.
        EXPECT_EQ(box.message, wxString::FromUTF8("Überschrift"));
        EXPECT_EQ(box.parent, nullptr);
    }
}

// A question is Yes only when answered Yes; the boxes belong to the window
// the service was made for.
TEST(ModalMessages, QuestionsAreYesOnlyOnYesAndBoxesGoToTheirWindow) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    // Made for the frame, so both of its boxes must carry the frame as parent.
    ModalMessages messages(frame);
    for (int code : {wxYES, wxNO, wxCANCEL}) {
        ModalAnswer answer;
        answer.code = code;
        // A new answerer on each pass, so its Requests() holds exactly this pass's two boxes.
        ScopedModalAnswerer answerer(answer);
        EXPECT_EQ(messages.Ask("Delete?", "Are you sure you want to delete this track ?",
                               MessageService::ON_TOP | MessageService::CENTRED),
                  code == wxYES)
            << code;
        messages.Show("Message", "You have reached the maximum allowed tracks.  100",
                      MessageService::CENTRED);
        ASSERT_EQ(answerer.Requests().size(), 2u);
        EXPECT_EQ(answerer.Requests()[0].caption, "Delete?");
        EXPECT_EQ(answerer.Requests()[0].parent, frame);
        EXPECT_EQ(answerer.Requests()[1].parent, frame);
    }
    // Destroy lets wx remove the top-level frame rather than deleting it directly.
    frame->Destroy();
}

}  // namespace
