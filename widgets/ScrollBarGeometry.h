#pragma once
// The horizontal scroll bar's thumb: its width for a content in a view, its
// place for a scroll position, and the scroll position that an arrow click or
// a drag gives. The track runs between two 15-pixel arrows.

constexpr int SCROLL_ARROW = 15;       // pixels, each arrow and the bar's height
constexpr int SCROLL_MIN_THUMB = 20;   // pixels
constexpr int SCROLL_ARROW_STEP = 10;  // pixels the thumb moves per arrow click

// Thumb width for content of contentWidth pixels in a view of viewWidth
// pixels on a bar of barWidth pixels. Content of no width fills the track.
int ScrollThumbWidth(int contentWidth, int viewWidth, int barWidth);

// Thumb's left edge for a scroll position. Content of no width puts it at the start.
int ScrollThumbX(int position, int contentWidth, int barWidth);

// The thumb fills the track: there is nothing to scroll.
bool ScrollNothingToScroll(int barWidth, int thumbWidth);

// The thumb's left edge kept between the arrows.
int ScrollClampThumbX(int thumbX, int thumbWidth, int barWidth);

// Scroll position after an arrow click left the thumb at thumbX.
int ScrollArrowPosition(int thumbX, int thumbWidth, int barWidth, int contentWidth,
                        int parentWidth);

// Scroll position while the thumb is dragged to thumbX.
int ScrollDragPosition(int thumbX, int thumbWidth, int barWidth, int contentWidth);
