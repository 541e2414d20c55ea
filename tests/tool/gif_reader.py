#!/usr/bin/python3
# Decodes an animated GIF with Pillow: every frame as the viewer shows it (laid
# over the frames before), 8-bit RGB rows top first, one after the other into
# the file FRAMES (none for "-"); then one JSON line with the frame count, the
# size, the loop count and each frame's delay in milliseconds.
import json
import sys

from PIL import Image

im = Image.open(sys.argv[1])
delays = []
with open(sys.argv[2] if sys.argv[2] != '-' else '/dev/null', 'wb') as out:
    for k in range(im.n_frames):
        im.seek(k)
        delays.append(im.info.get('duration'))
        if sys.argv[2] != '-':
            out.write(im.convert('RGB').tobytes())
print(json.dumps({'frames': im.n_frames, 'width': im.size[0], 'height': im.size[1],
                  'loop': im.info.get('loop'), 'delays': delays}))
