// The GL entry points (glad: desktop GL 3.3 core and OpenGL ES 3.0 in one
// header). Included only by the renderer's and the window's .cpp files.
#pragma once

#include <glad/gl.h>
