#include "net/UpdaterStart.h"

#include "net/UpdaterImageData.h"
#include "net/UpdaterLaunch.h"
#include "widgets/ModalService.h"

#include <unistd.h>

namespace {
// An old updater that is being removed gets this long to go away.
constexpr int DELETE_WAIT_MS = 1000;
}  // namespace

bool StartCarriedUpdater(const std::string& programFolder, wxWindow* parent) {
    const UpdaterLaunchResult launched =
        LaunchUpdater(programFolder, CarriedUpdater(), long(::getpid()), DELETE_WAIT_MS, [parent] {
            ModalService::ShowMessageBox(
                "Error: Attempting to create updater.exe before deleting old one.", "Message",
                wxOK | wxCENTRE, parent);
        });
    return launched.pid != 0;
}
