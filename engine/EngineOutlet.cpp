/*
 * Default routing of an engine line: its target picks one text-level call, with the text built
 * here on the calling thread; an unlisted target is dropped.
 */
#include "engine/EngineOutlet.h"

void EngineOutlet::PostLine(const EngineLine& line) {
    switch (line.target) {
        // Both status targets reach the one status call, told apart by the kind taken from the
        // line.
        case LINE_STATUS_INPUT:
        case LINE_STATUS_OUTPUT:
            PostStatusLine(EngineLineStatusKind(line), EngineLineText(line));
            break;
        case LINE_MONITOR:
            PostMonitorLine(EngineLineText(line));
            break;
        case LINE_MESSAGE_BOX:
            PostMessageBox(EngineLineCaption(line), EngineLineText(line));
            break;
    }
}
