#pragma once
// Whether one of the program's pop-up menus is open. GTK takes the keyboard
// focus from the window that had it while a pop-up menu is shown and gives
// it back when the menu closes; a window that shows a selection by its focus
// (a track strip) keeps its selection through that loss.
// Only the GUI thread shows menus and asks.

class PopupMenuScope {
public:
    // Marks a menu open for the scope's lifetime (around PopupMenu).
    PopupMenuScope() { ++openMenus; }
    ~PopupMenuScope() { --openMenus; }
    PopupMenuScope(const PopupMenuScope&) = delete;
    PopupMenuScope& operator=(const PopupMenuScope&) = delete;

    static bool MenuOpen() { return openMenus > 0; }

private:
    static inline int openMenus = 0;
};
