/*
 * Loads a track's BMP picture into a grey tile and lets a left click pick another through a file
 * dialog. SetImagePath and OnMouse both store a path in imagePath and then call LoadImage, which
 * masks magenta, repaints, and sends the selector event only when the file loads. OnPaint draws
 * the tile and picture only while a file exists at imagePath.
 */
#include "widgets/GImageSelector.h"

#include <wx/dcbuffer.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "widgets/GControl.h"
#include "widgets/MissingPictures.h"
#include "widgets/ModalService.h"

wxBEGIN_EVENT_TABLE(GImageSelector, wxPanel) EVT_PAINT(GImageSelector::OnPaint)
    EVT_ERASE_BACKGROUND(GImageSelector::OnEraseBackground)
        EVT_MOUSE_EVENTS(GImageSelector::OnMouse) wxEND_EVENT_TABLE()

            GImageSelector::GImageSelector(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size) {
    wxPanel::Create(parent, id, pos, size, 0, wxEmptyString);
}

void GImageSelector::SetImagePath(const wxString& path) {
    imagePath = path;
    LoadImage();
}

bool GImageSelector::LoadImage() {
    if (imagePath.empty()) {
        // A track that names no picture has none; nothing is missing.
        picture = wxBitmap();
        Refresh(false);
        return false;
    }
    wxImage image = GLoadBmp(imagePath);
    if (!image.IsOk()) {
        // A path from a kit file can name a missing or broken picture: keep
        // the old one and say which (a kit loading says it once for all).
        if (!MissingPictures::Note(imagePath))
            ModalService::ShowMessageBox(wxString::Format("Cannot find %s", imagePath), "Message",
                                         wxOK | wxCENTRE, this);
        return false;
    }
    // Pixels of exactly (255, 0, 255) become the mask, so they stay transparent when the picture
    // is drawn with it.
    image.SetMaskColour(255, 0, 255);
    image.SetMask(true);
    picture = wxBitmap(image);
    Refresh(false);
    // This point is reached only after a load succeeds, so listeners never hear of an empty path
    // or a failed load.
    GImageSelectorEvent event(wxEVT_GIMAGESELECTOR, GetId());
    GSendEvent(this, event);
    return true;
}

wxString GImageSelector::ImagesFolder() {
    wxFileName folder(wxStandardPaths::Get().GetExecutablePath());
    folder.AppendDir("Images");
    // For an executable at /opt/app/prog this gives /opt/app/Images: AppendDir extends the
    // directory part, and GetPath leaves out the file name.
    return folder.GetPath(wxPATH_GET_VOLUME);
}

void GImageSelector::OnPaint(wxPaintEvent& event) {
    if (wxFileExists(imagePath)) {
        wxBufferedPaintDC dc(this);
        const wxColour tile = selected ? wxColour(86, 86, 86) : wxColour(72, 72, 72);
        dc.SetPen(wxPen(tile));
        dc.SetBrush(wxBrush(tile));
        // The fill reaches from -1 to 60 on both axes, so its same-coloured outline lies off the
        // top and left edges.
        dc.DrawRectangle(-1, -1, 62, 62);
        GDrawPicture(dc, picture, 0, 0, true);
    }
    event.Skip();
}

void GImageSelector::OnEraseBackground(wxEraseEvent&) {}

void GImageSelector::OnMouse(wxMouseEvent& event) {
    if (!event.LeftDown()) return;
    const ModalAnswer answer = ModalService::ShowFileDialog(
        this, "Image Selector", ImagesFolder(), wxEmptyString, "BMP files (*.bmp)|*.bmp",
        wxFD_OPEN | wxFD_FILE_MUST_EXIST, "filedlg");
    // A cancelled dialog leaves everything as it was. A confirmed one stores the path before
    // loading, so a file that then fails still replaces imagePath while the old picture stays.
    if (!answer.Confirmed()) return;
    imagePath = answer.GetPath();
    LoadImage();
}
