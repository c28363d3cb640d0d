/*
 * One size per key for the program's life; a later emplace with the same key keeps the first size.
 */
#include "widgets/RememberedSize.h"

#include <map>

wxSize& RememberedSize(const wxString& key) {
    static std::map<wxString, wxSize> sizes;
    return sizes.emplace(key, wxDefaultSize).first->second;
}
