#pragma once
// A bitmap font from a ".glf" file (GLFontFile.h), drawn as textured quads
// with a colour fading from the top to the bottom of the characters. The
// caller owns the OpenGL texture name; the font only fills it. A font that
// could not be loaded holds no glyphs and draws nothing.

#include <GL/gl.h>
#include <string>
#include <utility>
#include <vector>
#include <wx/string.h>

#include "widgets/GLImage/GLFontFile.h"

class GLFont {
public:
    GLFont() = default;
    ~GLFont() { Destroy(); }
    GLFont(const GLFont&) = delete;
    GLFont& operator=(const GLFont&) = delete;

    // Reads the file and uploads its texels into `textureName` (the caller's
    // OpenGL context current). False for a file that is missing or damaged;
    // GetError() then says why.
    bool Create(const wxString& fileName, int textureName);
    bool Create(const std::string& fileName, int textureName);
    // Frees the glyphs; the texture stays the caller's.
    void Destroy();

    void BindTexture() const;
    void DrawText(const std::string& text, float scale, float x, float y, float topRed,
                  float topGreen, float topBlue, float bottomRed, float bottomGreen,
                  float bottomBlue) const;

    std::pair<int, int> GetTexSize() const { return {texWidth, texHeight}; }
    int GetTexWidth() const { return texWidth; }
    int GetTexHeight() const { return texHeight; }
    std::pair<int, int> GetCharRange() const { return {firstChar, lastChar}; }
    int GetFirstChar() const { return firstChar; }
    int GetLastChar() const { return lastChar; }
    std::pair<int, int> GetCharSize(int character) const;
    int GetCharWidth(int character) const { return GetCharSize(character).first; }
    int GetCharHeight(int character) const { return GetCharSize(character).second; }
    bool HasGlyphs() const { return !glyphs.empty(); }
    const std::string& GetError() const { return error; }

    int tex = -1;
    int texWidth = 0, texHeight = 0;
    int firstChar = 0, lastChar = 0;
    std::vector<GLFontGlyph> glyphs;

private:
    std::string error;
};
