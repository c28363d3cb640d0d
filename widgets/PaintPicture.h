#pragma once
// The program draws its own pictures at run time. Each is a fresh bitmap of
// one size, cleared to a background and handed to a painter; the bitmap is
// taken out of its drawing context before it is returned, since a bitmap
// still selected into a memory context cannot be drawn anywhere else.

#include <memory>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

// Bits per pixel as wxBitmap takes them (-1: the screen's).
constexpr int SCREEN_DEPTH = -1;

// `paint(wxMemoryDC&)` covers the whole picture itself.
template <class Paint>
wxBitmap PaintPicture(const wxSize& size, Paint paint, int depth = SCREEN_DEPTH) {
    wxBitmap picture(size.x, size.y, depth);
    wxMemoryDC dc(picture);
    paint(dc);
    dc.SelectObject(wxNullBitmap);
    return picture;
}

// `paint(wxMemoryDC&)` draws on the picture cleared to `background`.
template <class Paint>
wxBitmap PaintPicture(const wxSize& size, const wxColour& background, Paint paint,
                      int depth = SCREEN_DEPTH) {
    return PaintPicture(
        size,
        [&](wxMemoryDC& dc) {
            dc.SetBackground(wxBrush(background));
            dc.Clear();
            paint(dc);
        },
        depth);
}

// The same through an anti-aliased graphics context, `paint(wxGraphicsContext&)`;
// where the toolkit gives no such context the picture stays plain background.
template <class Paint>
wxBitmap PaintSmoothPicture(const wxSize& size, const wxColour& background, Paint paint,
                            int depth = 24) {
    return PaintPicture(
        size, background,
        [&](wxMemoryDC& dc) {
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
            if (!gc) return;
            gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            paint(*gc);
        },
        depth);
}
