#pragma once
// A picture held as an OpenGL texture, with the picture's and the texture's
// sizes and the part of the texture (u, v) that the picture covers. An image
// whose picture could not be loaded holds no texture and has all sizes 0.

#include <wx/string.h>

#include "widgets/GLImage/LoadGLTexture.h"

class GLImage {
public:
    explicit GLImage(const char* const* picture);
    explicit GLImage(const wxString& path);
    explicit GLImage(const wxImage& picture);
    ~GLImage();
    GLImage(const GLImage&) = delete;
    GLImage& operator=(const GLImage&) = delete;

    bool HasPicture() const { return texture != nullptr; }

    GLTextureCell texture;
    int width = 0, height = 0;
    int texWidth = 0, texHeight = 0;
    float u = 0, v = 0;

private:
    template <typename Picture>
    void Load(const Picture& picture);
};
