/*
 * Keeps the table of clock listeners and runs one tick over them. Add hands out rising ids, and
 * Remove during Run only blanks an entry's id to NONE, so the tick's indexes stay valid. Run then
 * sweeps the blanked entries once its loop is done. Has, Count and ShortestPeriod skip blanked
 * entries.
 */
#include "widgets/ClockSubscribers.h"

#include <algorithm>
#include <chrono>

ClockMillis MonotonicMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

ClockSubscribers::Id ClockSubscribers::Add(Tick tick, int periodMs) {
    // Ids start at 1 and only grow, so an id is not reused after its listener is removed.
    const Id id = nextId++;
    // A period of 0 or less is stored as 1, so ShortestPeriod returns 0 only when nobody listens;
    // Add(f, 0) stores 1.
    entries.push_back({id, std::move(tick), std::max(1, periodMs)});
    return id;
}

void ClockSubscribers::Remove(Id id) {
    if (id == NONE) return;
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    if (entry == entries.end()) return;
    if (running) {
        // The tick in progress walks the table: the entry is only emptied
        // now and dropped when the tick ends.
        entry->id = NONE;
        removedWhileRunning = true;
    } else {
        entries.erase(entry);
    }
}

bool ClockSubscribers::Has(Id id) const {
    return id != NONE && std::any_of(entries.begin(), entries.end(),
                                     [id](const Entry& entry) { return entry.id == id; });
}

int ClockSubscribers::Count() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [](const Entry& entry) { return entry.id != NONE; }));
}

int ClockSubscribers::ShortestPeriod() const {
    // 0 means no listener seen yet; with periods 16 and 50 the loop returns 16.
    int shortest = 0;
    for (const Entry& entry : entries)
        if (entry.id != NONE && (shortest == 0 || entry.periodMs < shortest))
            shortest = entry.periodMs;
    return shortest;
}

void ClockSubscribers::Run(ClockMillis now) {
    if (running) return;  // a listener that pumps events must not nest ticks
    running = true;
    // Listeners added during this tick wait for the next one.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].id == NONE) continue;
        entries[i].tick(now);
    }
    running = false;
    // The sweep waits until the loop ends, since erasing mid-loop would shift the entries under
    // index i.
    if (removedWhileRunning) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const Entry& entry) { return entry.id == NONE; }),
                      entries.end());
        removedWhileRunning = false;
    }
}
