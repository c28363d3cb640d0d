/*
 * Copies every MIDI event arriving on a JACK input port to an output port within the same process
 * cycle, keeping each event's frame offset. The constructor registers both ports and the callback
 * before activating the client; the destructor deactivates before closing.
 */
#include "JackMidiPassThrough.h"

#include <jack/midiport.h>

#include <stdexcept>

JackMidiPassThrough::JackMidiPassThrough(const std::string& name) {
    client = jack_client_open(
        name.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), nullptr);
    if (client == nullptr) throw std::runtime_error("cannot open JACK client " + name);
    input = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    output = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    // The process callback has to be set before jack_activate, because JACK accepts it only on an
    // inactive client.
    jack_set_process_callback(client, &JackMidiPassThrough::OnProcess, this);
    if (input == nullptr || output == nullptr || jack_activate(client) != 0) {
        // A throwing constructor runs no destructor, so the client is closed here.
        jack_client_close(client);
        throw std::runtime_error("cannot start JACK client " + name);
    }
}

JackMidiPassThrough::~JackMidiPassThrough() {
    jack_deactivate(client);
    jack_client_close(client);
}

int JackMidiPassThrough::OnProcess(jack_nframes_t frames, void* self) {
    auto* through = static_cast<JackMidiPassThrough*>(self);
    void* in = jack_port_get_buffer(through->input, frames);
    void* out = jack_port_get_buffer(through->output, frames);
    // The output buffer is cleared every cycle before any event is written to it.
    jack_midi_clear_buffer(out);
    const uint32_t count = jack_midi_get_event_count(in);
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, in, i) == 0) {
            // Reusing event.time puts the copy at the same frame offset in this cycle.
            jack_midi_event_write(out, event.time, event.buffer, event.size);
        }
    }
    return 0;
}
