/*
 * Places a GLImage on screen as one textured quad. The setters only store position, hot spot,
 * angle, scale and flip, and Draw applies them. Each constructor hands a newly built image to
 * SetImage, which copies its size.
 */
#include "widgets/GLImage/GLSprite.h"

GLSprite::GLSprite(const char* const* picture) {
    SetImage(std::make_unique<GLImage>(picture));
}

GLSprite::GLSprite(const wxString& path) {
    SetImage(std::make_unique<GLImage>(path));
}

GLSprite::GLSprite(const wxImage& picture) {
    SetImage(std::make_unique<GLImage>(picture));
}

void GLSprite::SetPosition(int newX, int newY) {
    x = newX;
    y = newY;
}

void GLSprite::SetHotspot(int newX, int newY) {
    hotspotX = newX;
    hotspotY = newY;
}

void GLSprite::SetAngle(int degrees) {
    angle = degrees;
}

void GLSprite::SetScale(float sx, float sy) {
    scaleX = sx;
    scaleY = sy;
}

void GLSprite::SetScale(float s) {
    SetScale(s, s);
}

void GLSprite::SetFlip(bool mirrorX, bool mirrorY) {
    flipX = mirrorX;
    flipY = mirrorY;
}

void GLSprite::SetImage(std::unique_ptr<GLImage> newImage) {
    if (!newImage) return;  // a sprite always has an image
    image = std::move(newImage);
    width = image->width;
    height = image->height;
}

void GLSprite::Draw() const {
    if (!image->HasPicture()) return;
    // Each draw starts from the identity in the current matrix, so one sprite's transform never
    // adds to the last one's.
    glLoadIdentity();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0.0f);
    // Vertices pass through the rotation first, then the scaling, then the move to (x, y), so both
    // rotation and scaling happen about the hot spot.
    if (scaleX != 1.0f || scaleY != 1.0f) glScalef(scaleX, scaleY, 1.0f);
    if (angle != 0) glRotatef(static_cast<float>(angle), 0.0f, 0.0f, 1.0f);

    const float w = static_cast<float>(image->width);
    const float h = static_cast<float>(image->height);
    const float hx = static_cast<float>(hotspotX);
    const float hy = static_cast<float>(hotspotY);
    const float u = image->u;
    const float v = image->v;
    // Texture row v is the picture's top row (the rows are stored bottom-up).
    const float left = flipX ? u : 0.0f, right = flipX ? 0.0f : u;
    const float top = flipY ? 0.0f : v, bottom = flipY ? v : 0.0f;

    glBindTexture(GL_TEXTURE_2D, *image->texture);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(left, top);
    // Vertices are offset by the hot spot: a 32 x 32 picture with hot spot (16, 16) spans -16 to
    // 16 and is centred on (x, y).
    glVertex2f(-hx, -hy);
    glTexCoord2f(right, top);
    glVertex2f(w - hx, -hy);
    glTexCoord2f(right, bottom);
    glVertex2f(w - hx, h - hy);
    glTexCoord2f(left, bottom);
    glVertex2f(-hx, h - hy);
    glEnd();
}
