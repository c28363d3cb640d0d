#pragma once
// One hit-history ring of a track: 128 rows of 1000 one-byte columns on the
// heap. The ring is by far the largest part of a track (two of them make up
// almost all of it), so it stays out of every copy of the record: a copy
// starts without a ring and an assignment keeps the ring it has; only a move
// carries it. A ring is made with Make, outside the engine lock.

#include <cstdint>
#include <memory>

class HistoryRing {
public:
    static constexpr int ROWS = 128;
    static constexpr int COLUMNS = 1000;
    using Row = uint8_t[COLUMNS];

    HistoryRing() = default;
    HistoryRing(const HistoryRing&) {}
    HistoryRing& operator=(const HistoryRing&) { return *this; }
    HistoryRing(HistoryRing&&) noexcept = default;
    HistoryRing& operator=(HistoryRing&&) noexcept = default;
    ~HistoryRing() = default;

    // A ring with every cell 0.
    static HistoryRing Make();

    explicit operator bool() const { return cells != nullptr; }
    Row& operator[](int row) { return cells[row]; }
    const Row& operator[](int row) const { return cells[row]; }

    // Every cell back to 0 (nothing to do without a ring).
    void Clear();

private:
    std::unique_ptr<Row[]> cells;
};
