// Plane transforms and point generators. Each leaves its result in the current
// point cs.x, cs.y (prerote also in the pivot cs.xp, cs.yp). Angles in radians.
#pragma once

void move1(double a, double b);
void rotatez(double t);
void prerote();
void Rote1(double a);
void Rote2(double p, int s);
