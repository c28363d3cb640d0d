/*
 * Integer arithmetic for a horizontal scroll bar: thumb width and left edge from the content, the
 * clamp between the arrows, and the way back from a thumb place to a scroll position. Every
 * division truncates toward zero.
 */
#include "widgets/ScrollBarGeometry.h"

int ScrollThumbWidth(int contentWidth, int viewWidth, int barWidth) {
    // Content 1000 in a view 530 gives (500 * 100) / 1000 = 50 percent, so a 300-pixel bar gets a
    // thumb 150 wide.
    const int percent = contentWidth > 0 && viewWidth - 30 < contentWidth
                            ? (viewWidth - 30) * 100 / contentWidth
                            : 100;
    int width = percent * barWidth / 100;
    if (width < SCROLL_MIN_THUMB) width = SCROLL_MIN_THUMB;
    // The upper cap is applied last, so a bar narrower than 50 pixels can give a thumb under the
    // minimum.
    if (width > barWidth - 2 * SCROLL_ARROW) width = barWidth - 2 * SCROLL_ARROW;
    return width;
}

int ScrollThumbX(int position, int contentWidth, int barWidth) {
    const int percent =
        contentWidth > 0 && position < contentWidth ? position * 100 / contentWidth : 0;
    // Position 200 of 1000 on a 300 bar is 20 percent, so the edge is at 60 + 15 = 75.
    return percent * barWidth / 100 + SCROLL_ARROW;
}

bool ScrollNothingToScroll(int barWidth, int thumbWidth) {
    return barWidth - 31 < thumbWidth;
}

int ScrollClampThumbX(int thumbX, int thumbWidth, int barWidth) {
    if (thumbX < SCROLL_ARROW) thumbX = SCROLL_ARROW;
    if (thumbX > barWidth - thumbWidth - SCROLL_ARROW)
        thumbX = barWidth - thumbWidth - SCROLL_ARROW;
    return thumbX;
}

// Percent of the thumb's travel, 0 when the track leaves it none.
static int TravelPercent(int thumbX, int thumbWidth, int barWidth) {
    const int travel = barWidth - thumbWidth - 2 * SCROLL_ARROW;
    // A thumb at 15 is 0 percent; at the far end of its travel, 100.
    return travel > 0 ? (thumbX - SCROLL_ARROW) * 100 / travel : 0;
}

int ScrollArrowPosition(int thumbX, int thumbWidth, int barWidth, int contentWidth,
                        int parentWidth) {
    return TravelPercent(thumbX, thumbWidth, barWidth) * (contentWidth - parentWidth + 30) / 100;
}

int ScrollDragPosition(int thumbX, int thumbWidth, int barWidth, int contentWidth) {
    return (contentWidth - barWidth) * TravelPercent(thumbX, thumbWidth, barWidth) / 100;
}
