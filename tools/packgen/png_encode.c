/* The one translation unit that holds stb's PNG writer, for the icons of the
   practice skin. It never touches a file: the bytes go to the caller. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

int velmora_encode_png(const unsigned char* rgba, int width, int height,
                       void (*sink)(void* user, void* data, int size), void* user) {
    return stbi_write_png_to_func(sink, user, width, height, 4, rgba, width * 4);
}
