// The version notes window: its look, its lines in order, and the check box
// that decides whether it comes back at start.

#include "dialogs/NotesDialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>

namespace {

TEST(NotesDialog, WindowListsTheNotesNewestFirstWithTheStartUpChoice) {
    unsigned char show = 1;
    auto* dialog = new NotesDialog(show, wxIcon());
    EXPECT_EQ(dialog->GetTitle(), "Korvadin Version Notes");
    EXPECT_EQ(dialog->GetParent(), nullptr);
    EXPECT_TRUE(dialog->showOnStartup->GetValue());
    EXPECT_EQ(dialog->showOnStartup->GetId(), 100);
    EXPECT_EQ(dialog->showOnStartup->GetLabel(), "Show Version Notes On Startup");

    const wxListBox& notes = *dialog->notes;
    ASSERT_GT(notes.GetCount(), 10u);
    EXPECT_EQ(notes.GetString(0), "* PLEASE REPORT ANY BUGS OR CRASHES.");
    EXPECT_EQ(notes.GetString(1), "");
    EXPECT_EQ(notes.GetString(2), "Korvadin 0.520");
    EXPECT_EQ(notes.GetString(3), "---------------------");
    EXPECT_EQ(notes.GetString(4), "Multiple instances are now allowed, but with caution.");
    EXPECT_EQ(notes.GetString(5), "");
    EXPECT_EQ(notes.GetString(6), "Korvadin 0.517");
    // Two empty lines end the list, and two stand before the oldest block.
    const unsigned count = notes.GetCount();
    EXPECT_EQ(notes.GetString(count - 1), "");
    EXPECT_EQ(notes.GetString(count - 2), "");
    EXPECT_EQ(notes.GetString(count - 3), "* Fixed trigger track limiters in dynamics panel.");
    const int oldest = notes.FindString("Korvadin 0.431b", true);
    ASSERT_NE(oldest, wxNOT_FOUND);
    EXPECT_EQ(notes.GetString(oldest - 1), "");
    EXPECT_EQ(notes.GetString(oldest - 2), "");
    EXPECT_NE(notes.GetString(oldest - 3), "");
    // One block per version, 13 in all.
    int versions = 0;
    for (unsigned i = 0; i < count; ++i) versions += notes.GetString(i).StartsWith("Korvadin 0.");
    EXPECT_EQ(versions, 13);
    dialog->Destroy();
}

TEST(NotesDialog, CheckBoxEditsTheOptionAndTheCloseBoxOnlyHides) {
    unsigned char show = 0;
    auto* dialog = new NotesDialog(show, wxIcon());
    EXPECT_FALSE(dialog->showOnStartup->GetValue());
    dialog->Show();
    for (bool tick : {true, false}) {
        dialog->showOnStartup->SetValue(tick);
        wxCommandEvent click(wxEVT_CHECKBOX, NotesDialog::ID_SHOW_ON_STARTUP);
        click.SetInt(tick);
        click.SetEventObject(dialog->showOnStartup);
        dialog->showOnStartup->ProcessWindowEvent(click);
        EXPECT_EQ(show, tick ? 1 : 0);
    }
    wxTheApp->Yield(true);  // on screen before the close box is clicked
    dialog->Close();
    wxTheApp->Yield(true);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsBeingDeleted());
    dialog->Destroy();
}

}  // namespace
