/*
 * Turns a wxImage, XPM data or an image file into a new OpenGL texture. It returns the cell
 * holding the texture's name and passes the picture's and texture's sizes back through the
 * references. Each failure returns null with all four sizes at 0. Only the file variant shows a
 * message, when its file is missing or does not load.
 */
#include "widgets/GLImage/LoadGLTexture.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>

#include "widgets/GLImage/TextureTexels.h"
#include "widgets/ModalService.h"

namespace {

void EnsureImageHandlers() {
    // The check runs once per process; later calls return at once.
    static bool initialised = false;
    if (initialised) return;
    initialised = true;
    // The program may have registered some already; add only those missing.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
}

void ClearSizes(int& width, int& height, int& texWidth, int& texHeight) {
    width = height = texWidth = texHeight = 0;
}

}  // namespace

GLTextureCell LoadGLTexture(const wxImage& picture, int& width, int& height, int& texWidth,
                            int& texHeight) {
    ClearSizes(width, height, texWidth, texHeight);
    if (!picture.IsOk()) return nullptr;
    const TextureTexels texels =
        BuildTextureTexels(picture.GetData(), picture.HasAlpha() ? picture.GetAlpha() : nullptr,
                           picture.GetWidth(), picture.GetHeight());
    // No texture name is generated for a picture that yields no texels, so there is nothing to
    // delete.
    if (texels.texels.empty()) return nullptr;

    auto cell = std::make_unique<GLuint>(0);
    glGenTextures(1, cell.get());
    glBindTexture(GL_TEXTURE_2D, *cell);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Four components upload as RGBA; any other count uploads as RGB.
    const GLenum format = texels.components == 4 ? GL_RGBA : GL_RGB;
    glTexImage2D(GL_TEXTURE_2D, 0, texels.components, texels.texWidth, texels.texHeight, 0, format,
                 GL_UNSIGNED_BYTE, texels.texels.data());
    // Nearest filtering keeps pixel edges sharp, and clamping stops edge texels from wrapping to
    // the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);

    width = texels.width;
    height = texels.height;
    texWidth = texels.texWidth;
    texHeight = texels.texHeight;
    return cell;
}

GLTextureCell LoadGLTexture(const char* const* picture, int& width, int& height, int& texWidth,
                            int& texHeight) {
    EnsureImageHandlers();
    return LoadGLTexture(wxImage(picture), width, height, texWidth, texHeight);
}

GLTextureCell LoadGLTexture(const wxString& path, int& width, int& height, int& texWidth,
                            int& texHeight) {
    EnsureImageHandlers();
    wxImage picture;
    // A missing file skips the loader and reaches the same message as a damaged one.
    if (wxFileExists(path)) {
        // A damaged file is reported below, once, not also by the image loader.
        wxLogNull quiet;
        picture.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
    if (!picture.IsOk()) {
        ClearSizes(width, height, texWidth, texHeight);
        ModalService::ShowMessageBox("Failed to load resource image", "Message", wxOK | wxCENTRE);
        return nullptr;
    }
    return LoadGLTexture(picture, width, height, texWidth, texHeight);
}
