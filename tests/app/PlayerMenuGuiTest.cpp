// "Player (BETA)" in the program: the media player on the main panel's media
// document, drawn by the GUI clock with the font beside the program, and its
// EDITOR button opening the media editor.

#include "GuiTestApp.h"

#include "app/MainPanel.h"
#include "app/Program.h"
#include "app/PanelMenuActions.h"
#include "playback/gui/KvmEditorDialog2.h"
#include "playback/player/GLCanvas.h"
#include "playback/player/KvmPlayerDialog.h"
#include "widgets/ModalService.h"

#include <gtest/gtest.h>

namespace {

using GuiTest::Panel;
using GuiTest::TheProgram;

TEST(PlayerMenu, PlayerBetaOpensThePlayerOnceWhichDrawsAndOpensTheEditor) {
    MainPanel& panel = Panel();
    Program& program = TheProgram();
    const size_t requestsBefore = GuiTest::ModalRequests().size();
    program.menuCommands.ShowPlayerDialog();
    KvmPlayerDialog* player = program.playerDialog;
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetTitle(), "Player");
    EXPECT_EQ(player->GetParent(), &panel);
    EXPECT_TRUE(player->IsShown());
    const unsigned long framesBefore = player->canvas->framesDrawn;
    GuiTest::Pump(5000, [&] { return player->canvas->framesDrawn > framesBefore + 5; });
    EXPECT_GT(player->canvas->framesDrawn, framesBefore + 5) << "the GUI clock repaints the view";
    // The font beside the program was found: no message about it.
    EXPECT_EQ(GuiTest::ModalRequests().size(), requestsBefore);

    player->ShowEditor();
    ASSERT_NE(program.kvmEditorDialog2, nullptr);
    EXPECT_TRUE(program.kvmEditorDialog2->IsShown());
    program.kvmEditorDialog2->Hide();

    // Closing hides the player; the menu shows the same window again.
    player->Close();
    GuiTest::Pump(50);
    EXPECT_FALSE(player->IsShown());
    program.menuCommands.ShowPlayerDialog();
    EXPECT_EQ(program.playerDialog, player);
    EXPECT_TRUE(player->IsShown());
    player->Hide();
}

}  // namespace
