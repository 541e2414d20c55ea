// The animation's rules on the state alone: the refusal test and the angle steps.
#pragma once

// 1 when the current parameters cannot be animated, 0 otherwise.
int bstoper();
void rotfwd();  // t0 += t2, wrapping above 32399 by 32400
void rotback(); // t0 -= t2, wrapping at -32400 or below by 32400
void rotzero(); // t0 = 0
