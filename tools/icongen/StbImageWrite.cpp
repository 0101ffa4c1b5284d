// stb's PNG writer, compiled here alone: its macros must not reach other files.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
