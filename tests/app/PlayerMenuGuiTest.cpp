// "Player (BETA)" in the program: the media player on the main panel's media
// document, drawn by the GUI clock with the font beside the program, and its
// EDITOR button opening the media editor.

#include "GuiTestApp.h"

#include "app/MainPanel.h"
#include "app/PanelMenuActions.h"
#include "playback/player/GLCanvas.h"
#include "playback/player/KvmPlayerDialog.h"
#include "widgets/ModalService.h"

#include <gtest/gtest.h>

namespace {

using GuiTest::Panel;

TEST(PlayerMenu, PlayerBetaOpensThePlayerOnceWhichDrawsAndOpensTheEditor) {
    MainPanel& panel = Panel();
    const size_t requestsBefore = GuiTest::ModalRequests().size();
    panel.MenuCommands().ShowPlayerDialog();
    auto* player = dynamic_cast<KvmPlayerDialog*>(panel.playerDialog);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetTitle(), "Player");
    EXPECT_EQ(player->GetParent(), &panel);
    EXPECT_TRUE(player->IsShown());
    const unsigned long framesBefore = player->canvas->framesDrawn;
    GuiTest::Pump(500, [&] { return player->canvas->framesDrawn > framesBefore + 5; });
    EXPECT_GT(player->canvas->framesDrawn, framesBefore + 5) << "the GUI clock repaints the view";
    // The font beside the program was found: no message about it.
    EXPECT_EQ(GuiTest::ModalRequests().size(), requestsBefore);

    player->ShowEditor();
    ASSERT_NE(panel.kvmEditorDialog2, nullptr);
    EXPECT_TRUE(panel.kvmEditorDialog2->IsShown());
    panel.kvmEditorDialog2->Hide();

    // Closing hides the player; the menu shows the same window again.
    player->Close();
    GuiTest::Pump(50);
    EXPECT_FALSE(player->IsShown());
    panel.MenuCommands().ShowPlayerDialog();
    EXPECT_EQ(panel.playerDialog, player);
    EXPECT_TRUE(player->IsShown());
    player->Hide();
}

}  // namespace
