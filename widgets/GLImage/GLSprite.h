#pragma once
// A GLImage placed on the screen: its hot spot at (x, y), scaled, rotated
// about the hot spot and mirrored, drawn as one textured quad. The caller
// sets up the projection (the player's overlay has its y axis pointing down,
// where an unmirrored sprite stands upright).

#include <memory>

#include "widgets/GLImage/GLImage.h"

class GLSprite {
public:
    explicit GLSprite(const char* const* picture);
    explicit GLSprite(const wxString& path);
    explicit GLSprite(const wxImage& picture);

    void SetPosition(int newX, int newY);
    void SetHotspot(int newX, int newY);
    void SetAngle(int degrees);
    void SetScale(float sx, float sy);
    void SetScale(float s);
    void SetFlip(bool mirrorX, bool mirrorY);
    // Takes the image over, with its width and height.
    void SetImage(std::unique_ptr<GLImage> newImage);

    // Draws nothing when the image holds no picture.
    void Draw() const;

    std::unique_ptr<GLImage> image;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int angle = 0;
    int hotspotX = 0, hotspotY = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
    bool flipX = false, flipY = false;
};
