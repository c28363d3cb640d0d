#include "engine/Process.h"

// Capture of learned inputs. Learning is built later: until then nothing is
// captured and Process::learning stays 0.
void Process::LearnCapture(int signalType, const std::string& deviceName, int deviceIndex,
                           const std::vector<unsigned char>& message) {
    (void)signalType;
    (void)deviceName;
    (void)deviceIndex;
    (void)message;
}
