/*
 * Checks a color number before storing it, so a rejected one raises the error and leaves the old
 * color in place.
 */
#include "forms/area.h"

#include "base/errors.h"
#include "base/screen.h"

namespace tintora {

namespace {

std::uint8_t CheckedColor(int color) {
  if (!IsColorNumber(color)) throw FormsError(kErrInvalidPropertyValue);
  return static_cast<std::uint8_t>(color);
}

}  // namespace

void Area::SetForeColor(int color) { fore_ = CheckedColor(color); }
void Area::SetBackColor(int color) { back_ = CheckedColor(color); }

}  // namespace tintora
