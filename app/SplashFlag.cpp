#include "app/SplashFlag.h"

#include "storage/FileString.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>

unsigned char ReadSplashScreenFlag(const std::string& path, const std::string& version) {
    const wxString fileName = wxString::FromUTF8(path);
    if (!wxFileExists(fileName)) return 1;
    // An unreadable file is shown no message here: the full read of the data
    // file reports it.
    wxLogNull quiet;
    wxFile file(fileName, wxFile::read);
    if (!file.IsOpened()) return 1;

    // The header is read as every file string of the program is: a broken
    // or hostile count reads the empty text, which never matches.
    if (ReadString(&file) != "KOV " + wxString::FromUTF8(version)) return 1;

    unsigned char flag = 0;
    if (file.Read(&flag, 1) != 1) return 1;  // the header without the flag byte
    return flag;
}
