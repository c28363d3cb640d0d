/*
 * Each tick asks a client that is neither connected nor busy to connect again.
 */
#include "net/NetTimer.h"

#include "net/Client.h"

NetTimer::NetTimer(Client* c, int periodMs) : client(c) {
    Start(periodMs, wxTIMER_CONTINUOUS);
}

void NetTimer::Notify() {
    if (client && !client->IsConnected() && !client->IsBusy()) client->Connect();
}
