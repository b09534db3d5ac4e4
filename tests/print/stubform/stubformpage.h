#pragma once
// The page of the stub form: a frame placed from the sheet's physical corner
// and drawn wider on paper only, and an image from the form's own resources.

#include "platform/canvas.h"
#include "print/common/drawtarget.h"

namespace tokki::print::stubform {

void DrawPage(platform::Canvas& canvas, const DrawTarget& target);

} // namespace tokki::print::stubform
