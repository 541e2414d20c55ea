// Composition of the picture into the back buffer, shared by the window's paint
// and the command-line exporter: for a client area of W x H pixels the buffer is
// W x (H - 20); background, guide circles and envelopes when the envelope exists,
// then the base curve. While the animation runs the angle advances one step first.
#pragma once
#include "platform/gdi.h"

// The stock brush of the background.
constexpr int sceneBackground = LTGRAY_BRUSH;

void composeScene(HDC hBuffer, HPEN hpen1, HPEN hpen2, int W, int H);
