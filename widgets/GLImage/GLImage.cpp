/*
 * Gives each image one texture from LoadGLTexture, deleted on destruction, and keeps the fraction
 * u, v the picture covers.
 */
#include "widgets/GLImage/GLImage.h"

#include <wx/image.h>

GLImage::GLImage(const char* const* picture) {
    Load(picture);
}

GLImage::GLImage(const wxString& path) {
    Load(path);
}

GLImage::GLImage(const wxImage& picture) {
    Load(picture);
}

GLImage::~GLImage() {
    if (texture) glDeleteTextures(1, texture.get());
}

template <typename Picture>
void GLImage::Load(const Picture& picture) {
    texture = LoadGLTexture(picture, width, height, texWidth, texHeight);
    // For example, a picture 100 wide in a texture 128 wide gives u = 0.78125.
    u = texWidth > 0 ? static_cast<float>(width) / texWidth : 0.0f;
    v = texHeight > 0 ? static_cast<float>(height) / texHeight : 0.0f;
}
