// A PNG read back as 8-bit RGB rows, transparency laid on white, as the tests look
// at what a renderer made of the files.
#pragma once
#include <png.h>

#include <string>
#include <vector>

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char *at(int x, int y) const { return &rgb[((size_t)y * w + x) * 3]; }
};

// An empty picture when the file is no PNG.
inline Picture readPng(const std::string &path)
{
    Picture p;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str()))
        return p;
    img.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(img));
    png_color white = {255, 255, 255};
    if (!png_image_finish_read(&img, &white, p.rgb.data(), 0, nullptr))
        return Picture{};
    p.w = (int)img.width, p.h = (int)img.height;
    return p;
}
