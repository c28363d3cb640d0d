#include "net/Client.h"

#include "net/UpdaterImageData.h"
#include "net/UpdaterLaunch.h"
#include "widgets/ModalService.h"

#include <unistd.h>

namespace {
// An old updater that is being removed gets this long to go away.
constexpr int DELETE_WAIT_MS = 1000;
}  // namespace

void Client::InstallUpdate() {
    // The updater goes beside the program, whatever folder it was started from.
    const UpdaterLaunchResult launched =
        LaunchUpdater(settings.folder, CarriedUpdater(), long(::getpid()), DELETE_WAIT_MS, [this] {
            ModalService::ShowMessageBox(
                "Error: Attempting to create updater.exe before deleting old one.", "Message",
                wxOK | wxCENTRE, this);
        });
    if (launched.pid == 0) Log("The updater could not be started.\n");
}
