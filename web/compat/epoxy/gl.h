#pragma once
// The web build's GL is the browser's WebGL 2, which is OpenGL ES 3.0: its functions come
// straight from emscripten, so this header stands in for libepoxy's loader there.
#include <GLES3/gl3.h>

// What libepoxy reports for the context, as its version times ten.
inline int epoxy_gl_version() {
  return 30;
}

// The renderer uses multisampled textures only on GL ES 3.1 and later, which WebGL 2 is not:
// their names are here so that it compiles, and they are never reached.
#define GL_MAX_COLOR_TEXTURE_SAMPLES 0x910E
#define GL_TEXTURE_2D_MULTISAMPLE 0x9100
inline void glTexStorage2DMultisample(GLenum, GLsizei, GLenum, GLsizei, GLsizei, GLboolean) {}
