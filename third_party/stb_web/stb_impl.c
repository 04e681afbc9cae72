/* The stb image reader and writer for the web build. The desktop links
 * Debian's libstb, which holds these implementations; the browser build has
 * only the headers (copied from the same package by tools/web/deps.sh). */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
