#pragma once
// The pictures that picture tiles could not find while many tiles are made
// at once (a kit loading its tracks). A box per tile would ask for an OK per
// track, a hundred for a kit copied from another computer; while a
// MissingPictures lives, the tiles note the paths here instead, and Report
// names them all in one box.

#include <cstddef>
#include <vector>
#include <wx/string.h>

class wxWindow;

class MissingPictures {
public:
    // The box lists this many paths and counts the rest.
    static constexpr std::size_t LISTED = 5;

    // From now on tiles note their missing pictures here.
    MissingPictures();
    // Tiles show their own box again.
    ~MissingPictures();
    MissingPictures(const MissingPictures&) = delete;
    MissingPictures& operator=(const MissingPictures&) = delete;

    // Notes `path` with the collection open now; false when none is open
    // (the tile then says so itself).
    static bool Note(const wxString& path);

    // Ends the collection and, when a picture was missing, shows one box
    // (caption "Message") with Text.
    void Report(wxWindow* parent);

    // One path: "Cannot find " and the path, as a tile says it. More: how
    // many, the first LISTED paths, one a line, and how many more there are.
    static wxString Text(const std::vector<wxString>& paths);

    // Every path noted, each once, in the order met.
    const std::vector<wxString>& Paths() const { return paths; }

private:
    void Stop();

    std::vector<wxString> paths;
    MissingPictures* outer;
    bool open = true;
};
