#include "tracks/images/TrackImages.h"

#include <cmath>
#include <cstdio>

namespace TrackImages {

namespace {

const Rgb TRANSPARENT{255, 0, 255};

// The canvas with a shape painter: paint(x, y) gives the colour of a pixel
// inside a shape, or leaves it as it was.
template <class Paint>
void PaintEach(std::vector<Rgb>& pixels, Paint paint) {
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) paint(x + 0.5, y + 0.5, pixels[y * SIZE + x]);
}

// Inside the ellipse centred at (cx, cy) with radii rx, ry.
bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

Rgb Shade(Rgb colour, double factor) {
    auto scale = [factor](uint8_t c) {
        const double v = c * factor;
        return static_cast<uint8_t>(v > 255 ? 255 : v);
    };
    return {scale(colour.red), scale(colour.green), scale(colour.blue)};
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<Rgb> Snare() {
    std::vector<Rgb> pixels(SIZE * SIZE, TRANSPARENT);
    const Rgb shell{176, 40, 36}, rim{200, 200, 206}, head{236, 232, 220};
    PaintEach(pixels, [&](double x, double y, Rgb& pixel) {
        // The shell, seen a little from above: a band between two ellipses.
        if (y >= 24 && y <= 46 && std::fabs(x - 30) <= 26) pixel = Shade(shell, 0.8 + 0.006 * x);
        if (InEllipse(x, y, 30, 46, 26, 8)) pixel = Shade(shell, 0.7);
        // Tension rods down the shell.
        if (y >= 26 && y <= 46 && (static_cast<int>(x) - 6) % 9 == 0 && std::fabs(x - 30) <= 24)
            pixel = rim;
        if (InEllipse(x, y, 30, 24, 27, 9)) pixel = rim;
        if (InEllipse(x, y, 30, 24, 24, 7)) pixel = Shade(head, 0.92 + 0.002 * x);
    });
    return pixels;
}

std::vector<Rgb> HiHat() {
    std::vector<Rgb> pixels(SIZE * SIZE, TRANSPARENT);
    const Rgb brass{214, 176, 64}, stand{90, 92, 98};
    PaintEach(pixels, [&](double x, double y, Rgb& pixel) {
        if (std::fabs(x - 30) <= 1.5 && y >= 8 && y <= 58) pixel = stand;
        if (y >= 54 && std::fabs(x - 30) <= (y - 52) * 4) pixel = stand;
        // Two cymbals, one close above the other, lit from the left.
        for (const double cy : {20.0, 27.0}) {
            if (InEllipse(x, y, 30, cy, 27, 5)) pixel = Shade(brass, 1.15 - 0.008 * x);
            if (InEllipse(x, y, 30, cy - 1, 5, 2)) pixel = Shade(brass, 0.7);
        }
    });
    return pixels;
}

bool WriteBmp(const std::string& path, const std::vector<Rgb>& pixels) {
    if (pixels.size() != static_cast<size_t>(SIZE * SIZE)) return false;
    const int rowBytes = (SIZE * 3 + 3) / 4 * 4;
    const uint32_t imageBytes = rowBytes * SIZE;
    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    PutLittleEndian(file, 54 + imageBytes, 4);  // file size
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, 54, 4);  // where the pixels start
    PutLittleEndian(file, 40, 4);  // info header size
    PutLittleEndian(file, SIZE, 4);
    PutLittleEndian(file, SIZE, 4);  // positive: bottom row first
    PutLittleEndian(file, 1, 2);
    PutLittleEndian(file, 24, 2);
    PutLittleEndian(file, 0, 4);  // no compression
    PutLittleEndian(file, imageBytes, 4);
    PutLittleEndian(file, 2835, 4);  // 72 dots per inch
    PutLittleEndian(file, 2835, 4);
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, 0, 4);
    for (int y = SIZE - 1; y >= 0; --y) {
        for (int x = 0; x < SIZE; ++x) {
            const Rgb& p = pixels[y * SIZE + x];
            file.insert(file.end(), {p.blue, p.green, p.red});
        }
        file.insert(file.end(), rowBytes - SIZE * 3, 0);
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace TrackImages
