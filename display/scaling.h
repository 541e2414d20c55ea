// Fit-to-window scaling: the working r0 and e from the user's R, e and z and the
// client height H. fit = auto-resize on.
#pragma once

void scaleRadii(bool fit, int H);
