#pragma once
// Turns a picture into an OpenGL 1 texture whose sides are powers of two (the
// picture fills its lower-left corner, stored bottom-up). Runs on the GUI
// thread with the caller's OpenGL context current.

#include <GL/gl.h>
#include <memory>

class wxImage;
class wxString;

// The texture name in its own heap cell; null when no picture was loaded.
using GLTextureCell = std::unique_ptr<GLuint>;

// Built-in image data (XPM text form).
GLTextureCell LoadGLTexture(const char* const* picture, int& width, int& height, int& texWidth,
                            int& texHeight);
// An image file of any kind the window system reads. A missing or unreadable
// file shows "Failed to load resource image" and loads nothing.
GLTextureCell LoadGLTexture(const wxString& path, int& width, int& height, int& texWidth,
                            int& texHeight);
// A picture drawn at run time.
GLTextureCell LoadGLTexture(const wxImage& picture, int& width, int& height, int& texWidth,
                            int& texHeight);
