// Animated GIF writer (giflib): frames of palette indices under one global
// palette, looping forever; after the first, each frame is only the rectangle
// that changed, its unchanged pixels transparent, laid over what is shown. The
// bytes go to a sink in large blocks as they come, and no more than two frames
// are held.
#pragma once
#include "base/sink.h"

struct GifMovie {
    int w, h;                          // the frames' size, 1 to 65535 each
    const unsigned char (*palette)[3]; // red, green, blue
    int colours;                       // 1 to 255: one more index is the transparent one
    int frames;                        // at least 1
    int delay;                         // hundredths of a second a frame
    void *context;
    // Fills frame k (w * h indices below colours, top row first); false stops
    // the writing.
    bool (*frame)(void *context, int k, unsigned char *indices);
};

// 0 when the whole file reached the sink; -1 when the frames cannot be held, a
// frame could not be made or has an index outside the palette, or the sink
// failed.
int writeGif(const Sink &out, const GifMovie &m);
