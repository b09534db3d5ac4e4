/*
 * Records each target before drawing the page.
 */
#include "stubformform.h"

#include "stubformpage.h"

namespace tokki::print::stubform {

void StubForm::DrawPage(int, platform::Canvas& canvas, const DrawTarget& target) {
    targets.push_back(target);
    // Unqualified, DrawPage would find the member.
    stubform::DrawPage(canvas, target);
}

} // namespace tokki::print::stubform
