#pragma once
// What a save dialog's name field meant. GTK's save dialog offers the
// proposed name with only its stem selected, so a name typed over it
// together with its extension comes back with the offered extension still
// after it: "b.seq" typed over "a.seq" reads "b.seq.seq". A name that already
// ends in the extension gets none added: the one the field kept goes.

#include <string>

// The file name `chosen` (no folder) as meant, for a dialog that offered
// `offered`. Unchanged unless `chosen` ends in the offered name's extension
// twice (the typed one in any case).
std::string TypedFileName(const std::string& offered, const std::string& chosen);
