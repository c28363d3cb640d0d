#pragma once
// Reconnects the client every minute while its connection is down.

#include <wx/timer.h>

class Client;

class NetTimer : public wxTimer {
public:
    static constexpr int PERIOD_MS = 60000;

    explicit NetTimer(Client* client, int periodMs = PERIOD_MS);
    void Notify() override;

    Client* client;  // not owned
};
