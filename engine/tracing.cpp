#include "engine/tracing.h"

#include <climits>
#include <cstdlib>

#include "engine/curve_state.h"
#include "engine/generators.h"

int toPixel(double v)
{
    if (v >= 2147483647.0)
        return INT_MAX;
    if (!(v > -2147483649.0)) // also not a number
        return INT_MIN;
    return (int)v;
}

// Sums are formed as doubles, then truncated toward zero (-0.7 becomes column 0).
static int col(double x) { return toPixel(cs.x01 + x); }
static int row(double y) { return toPixel(cs.y01 - y); }

// The motion of the angle t0: the base curve of an outer side turns about the pivot
// by t0 z / (z - 1), the inner envelope of mode "in" by t0 (z - 1) / z; with move the
// current point is a point, without it a direction, which only turns.
static bool baseMoves() { return cs.ck1 == 1 && cs.z != 1; }
static bool envelopeMoves() { return cs.ck1 == 0 && cs.n0 == 1; }

static void motion(double turn, bool move)
{
    rotatez((-cs.t0) * pi / 180);
    if (move)
        move1(-cs.xp, -cs.yp);
    rotatez(turn);
    if (move)
        move1(cs.xp, cs.yp);
}

void basePoint(double a)
{
    Rote1(a);
    if (cs.ck1 == 1) {
        move1(cs.e, 0);
        if (baseMoves())
            motion(((cs.t0 * pi / 180) * cs.z) / (cs.z - 1), true);
    }
}

void envelopePoint(double p, int s)
{
    Rote2(p, s);
    if (envelopeMoves()) {
        move1(-cs.e, 0);
        motion(((cs.t0 * pi / 180) * (cs.z - 1)) / cs.z, true);
    }
}

void baseTurn()
{
    if (baseMoves())
        motion(((cs.t0 * pi / 180) * cs.z) / (cs.z - 1), false);
}

void envelopeTurn()
{
    if (envelopeMoves())
        motion(((cs.t0 * pi / 180) * (cs.z - 1)) / cs.z, false);
}

double baseStepAngle(int i, int n1) { return ((cs.z * 6.2831853) / n1) * i; }

double envelopeStepParam(int i, int j, int n)
{
    return ((i + (double)j / n) / (cs.z + cs.z) + 1 / (cs.z * 4)) * 6.2831853;
}

int envelopeSign(int side, int i) { return side == 0 ? 1 - 2 * (i % 2) : 2 * (i % 2) - 1; }

// The point in cs.x, cs.y to the file's sink, or on target the start of a line
// (first) or its next point.
static void plot(HDC target, const FileSink *file, bool first, bool colour)
{
    if (file)
        file->vertex(file->ctx, cs.x01 + cs.x, cs.y01 + cs.y, colour);
    else if (first)
        MoveToEx(target, col(cs.x), row(cs.y), nullptr);
    else
        LineTo(target, col(cs.x), row(cs.y));
}

void zirk01(HDC target, const FileSink *file)
{
    for (int i = file ? 1 : 0; i <= cs.n1; i++) {
        basePoint(baseStepAngle(i, cs.n1));
        plot(target, file, i == 0, true);
    }
}

void zirk02(HDC target, const FileSink *file)
{
    int j0 = file ? 1 : 0;
    int segs = std::abs((int)cs.z);
    for (int i = 0; i <= segs - 1; i++) {
        int s = envelopeSign(cs.ck1, i);
        for (int j = j0; j <= cs.n4; j++) {
            envelopePoint(envelopeStepParam(i, j, cs.n4), s);
            plot(target, file, j == 0, false);
        }
    }
}

void envelopePasses(HDC target, const FileSink *file)
{
    for (int k = 1; k <= cs.n0; k++) {
        if (file)
            file->open(file->ctx, false);
        zirk02(target, file);
        if (file)
            file->close(file->ctx);
        cs.ck1 = 1 - cs.ck1;
    }
    if (cs.n0 == 1)
        cs.ck1 = 1 - cs.ck1;
}

// The envelope goes into the file: k * e <= R with the user's values (NaN compares
// false: no envelope).
static bool fileEnvelope()
{
    double k = std::abs((int)cs.z);
    return k * cs.e_d <= cs.r0_d;
}

long long fileVertices()
{
    long long segs = std::abs((int)cs.z);
    return (long long)cs.n1 + (fileEnvelope() ? cs.n0 * segs * cs.n4 : 0);
}

void traceFigure(const FileSink &file)
{
    cs.x01 = 0;
    cs.y01 = 0;
    cs.r0 = cs.r0_d;
    cs.e = cs.e_d;
    double A = guideRadius((cs.r0 - cs.e * 3) / 2);
    prerote();
    if (fileEnvelope()) {
        file.circle(file.ctx, A + cs.e, cs.x, cs.y);
        file.circle(file.ctx, A, 0, 0);
        envelopePasses(nullptr, &file);
    }
    file.open(file.ctx, true);
    zirk01(nullptr, &file);
    file.close(file.ctx);
}
