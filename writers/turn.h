// One cycle of the motion as an animated GIF: the back buffer's picture at t0,
// t0 + t2, t0 + 2 t2, ... as the window's animation shows it, one frame every
// 50 ms as its timer ticks, looping.
#pragma once
#include "base/sink.h"

// Why the state's figure has no animation (the window refuses to start one),
// or null when it has: without an envelope, and with z = 1 in the modes "out"
// and "all", where the angle changes nothing.
const char *turnRefusal();
// The frames of one cycle for the state's mode, z, n and step t2. A cycle ends
// where the figure as drawn lies on itself: the pivot back where it started
// (whole turns of t0) and the moving polyline's vertices on its own vertices.
// In mode "in" a whole turn does it; in "out" and "all" the base curve turns
// by t0 / (z - 1), and its n1 vertices come back onto vertices after
// 360 / gcd(n1, |z - 1|) degrees of its own, so t0 takes |z - 1| / gcd(n1, |z - 1|)
// turns. The frames step by t2, so the cycle is the least common multiple of
// that and t2; but never more than 32400 / t2 frames, the window's own round
// before t0 wraps.
int turnFrames();
// At most this many pixels in all frames together: 2 GB of them.
constexpr long long turnMaxPixels = 1LL << 31;
// Writes the frames of one cycle from the state's t0 on, for a client area of
// W x H (the frames are W x (H - 20)), to out; 0 when all of it arrived,
// else -1 with errno (EINTR when a stop signal came: the writing stops there).
// Reports its progress.
int writeTurn(const Sink &out, int W, int H);
