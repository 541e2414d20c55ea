// The picture in the back buffer: grey background, then (when the envelope exists)
// the two black guide circles and the envelope passes, then the blue base curve
// on top. While the animation runs each composition advances the angle first, so
// the frame shows the new angle.
#include "display/scene.h"

#include "display/animation_rules.h"
#include "engine/curve_state.h"
#include "engine/generators.h"
#include "engine/tracing.h"

void composeScene(HDC hBuffer, HPEN hpen1, HPEN hpen2, int W, int H)
{
    cs.x01 = W / 2;
    cs.y01 = H / 2 - 10;
    double a = guideRadius((cs.r0 - cs.e * 3) / 2);
    double b = guideRadius((cs.r0 - cs.e) / 2);
    RECT rc = {0, 0, W, H - 20};
    FillRect(hBuffer, &rc, (HBRUSH)GetStockObject(sceneBackground));
    if (cs.anitest)
        rotfwd();
    prerote();
    if (envelopeExists(cs.z, cs.e, cs.r0)) {
        SelectObject(hBuffer, hpen2);
        SelectObject(hBuffer, GetStockObject(NULL_BRUSH));
        // Each box coordinate is summed as a double, then truncated toward zero.
        Ellipse(hBuffer, toPixel(cs.x01 + cs.x - b), toPixel(cs.y01 - cs.y - b), toPixel(cs.x01 + cs.x + b),
                toPixel(cs.y01 - cs.y + b));
        Ellipse(hBuffer, toPixel(cs.x01 - a), toPixel(cs.y01 - a), toPixel(cs.x01 + a), toPixel(cs.y01 + a));
        envelopePasses(hBuffer, nullptr);
    }
    SelectObject(hBuffer, hpen1);
    zirk01(hBuffer, nullptr);
}
