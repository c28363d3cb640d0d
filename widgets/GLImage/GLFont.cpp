/*
 * Holds one .glf font's glyph table and fills a texture name chosen by the caller with the font's
 * luminance-alpha texels. DrawText lays a string out with LayoutGLText and emits one coloured,
 * textured quad per character. Create must run with the OpenGL context current before BindTexture
 * or DrawText are of use.
 */
#include "widgets/GLImage/GLFont.h"

bool GLFont::Create(const wxString& fileName, int textureName) {
    // Clearing first means a failed read leaves no glyphs and zero sizes, so DrawText then draws
    // nothing.
    Destroy();
    texWidth = texHeight = firstChar = lastChar = 0;
    GLFontData font;
    if (!ReadGLFontFile(fileName.utf8_string(), font, error)) return false;

    texWidth = font.texWidth;
    texHeight = font.texHeight;
    firstChar = font.firstChar;
    lastChar = font.lastChar;
    glyphs = std::move(font.glyphs);
    tex = textureName;

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // The text takes the colour given at each corner.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Each row is 2 x texWidth bytes with no padding. A width of 3 gives 6-byte rows, which the
    // default 4-byte alignment would misread.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 2, texWidth, texHeight, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                 font.texels.data());
    return true;
}

bool GLFont::Create(const std::string& fileName, int textureName) {
    return Create(wxString::FromUTF8(fileName), textureName);
}

void GLFont::Destroy() {
    glyphs.clear();
    glyphs.shrink_to_fit();
}

void GLFont::BindTexture() const {
    if (tex >= 0) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex));
}

void GLFont::DrawText(const std::string& text, float scale, float x, float y, float topRed,
                      float topGreen, float topBlue, float bottomRed, float bottomGreen,
                      float bottomBlue) const {
    if (glyphs.empty()) return;
    const std::vector<GLTextQuad> quads =
        LayoutGLText(texWidth, texHeight, firstChar, glyphs, text, scale, x, y);
    glBegin(GL_QUADS);
    for (const GLTextQuad& q : quads) {
        // The top colour goes on the two upper corners and the bottom colour on the two lower
        // ones, so the colour blends down each character.
        glColor3f(topRed, topGreen, topBlue);
        glTexCoord2f(q.tx1, q.ty1);
        glVertex3f(q.x0, q.y0, 0.0f);
        glTexCoord2f(q.tx2, q.ty1);
        glVertex3f(q.x1, q.y0, 0.0f);
        glColor3f(bottomRed, bottomGreen, bottomBlue);
        glTexCoord2f(q.tx2, q.ty2);
        glVertex3f(q.x1, q.y1, 0.0f);
        glTexCoord2f(q.tx1, q.ty2);
        glVertex3f(q.x0, q.y1, 0.0f);
    }
    glEnd();
}

std::pair<int, int> GLFont::GetCharSize(int character) const {
    if (glyphs.empty() || character < firstChar || character > lastChar) return {0, 0};
    const GLFontGlyph& g = glyphs[static_cast<size_t>(character - firstChar)];
    // The result is truncated: a texture 256 wide and dx 0.05 give 12, not 12.8.
    return {static_cast<int>(texWidth * g.dx), static_cast<int>(texHeight * g.dy)};
}
