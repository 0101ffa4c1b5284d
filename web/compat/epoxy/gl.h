#pragma once
// The web build's GL is the browser's WebGL 2, which is OpenGL ES 3.0: its functions come
// straight from emscripten, so this header stands in for libepoxy's loader there.
#include <GLES3/gl3.h>

// What libepoxy reports for the context, as its version times ten.
inline int epoxy_gl_version() {
  return 30;
}
