#pragma once
// The pictures new tracks show ("Images/Snare.bmp" and "Images/HiHat.bmp"
// beside the executable): the tests' binaries get the program's own.

#include "engine/ExecutableFolder.h"
#include "tracks/images/TrackImages.h"

#include <wx/filefn.h>
#include <wx/filename.h>

namespace TracksTest {

inline void WriteTrackPictures() {
    const wxString images = wxString::FromUTF8(ExecutableFolder()) + "/Images";
    wxFileName::Mkdir(images, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    TrackImages::WriteBmp((images + "/Snare.bmp").ToStdString(), TrackImages::Snare());
    TrackImages::WriteBmp((images + "/HiHat.bmp").ToStdString(), TrackImages::HiHat());
}

}  // namespace TracksTest
