// The tray icon's menu: built anew on every request, each item reaching its
// action.

#include "RecordingActions.h"

#include "dialogs/TrayIcon.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/menu.h>

namespace {

TEST(TrayIcon, MenuIsBuiltAnewWithItsFourItemsAndEachRunsItsCommand) {
    RecordingActions actions;
    // An empty icon is enough here; the tests only use the menu and event handling.
    TrayIcon tray(actions, wxIcon());

    struct Item {
        int id;
        const char* label;
        const char* action;
    };
    // Listed in menu order, not id order: Center On Screen (103) sits above Exit (102).
    const Item items[] = {
        {100, "Minimize To Tray", "MinimizeToTray"},
        {101, "Restore From Tray", "RestoreFromTray"},
        {103, "Center On Screen", "CenterOnScreen"},
        {102, "Exit", "Exit"},
    };
    // Each call returns a new menu that the caller owns, hence the unique_ptrs and the differing
    // pointers.
    std::unique_ptr<wxMenu> earlier(tray.CreatePopupMenu());
    std::unique_ptr<wxMenu> menu(tray.CreatePopupMenu());
    EXPECT_NE(earlier.get(), menu.get());
    EXPECT_EQ(menu->GetTitle(), "Korvadin");
    // The window system may show the title as items of its own above them.
    ASSERT_GE(menu->GetMenuItemCount(), std::size(items));
    // Counts back from the end so that any title entries the platform adds at the top are skipped.
    const size_t first = menu->GetMenuItemCount() - std::size(items);
    for (size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(items[i].label);
        const wxMenuItem* item = menu->FindItemByPosition(first + i);
        EXPECT_EQ(item->GetId(), items[i].id);
        EXPECT_EQ(item->GetItemLabel(), items[i].label);

        actions.calls.clear();
        wxCommandEvent choose(wxEVT_MENU, items[i].id);
        // The command goes straight to the tray icon's handler; exactly one recorded call must
        // follow.
        tray.ProcessEvent(choose);
        ASSERT_EQ(actions.calls.size(), 1u);
        EXPECT_EQ(actions.calls[0], items[i].action);
    }
}

TEST(TrayIcon, IconIsInTheTrayOnlyWhereThereIsOne) {
    RecordingActions actions;
    TrayIcon tray(actions, wxIcon());
    // Passes on systems without a tray as well: the icon must then not be installed.
    EXPECT_EQ(tray.IsIconInstalled(), TrayIcon::TrayAvailable());
}

}  // namespace
