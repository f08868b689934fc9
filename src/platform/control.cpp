/*
 * Checks control colors and runs event handlers so that a failing one can be named. RunHandler
 * puts a HandlerScope around the call, whose destructor notes the place when an exception passes
 * through; the note stays until Reset().
 */
#include "platform/control.h"

#include <exception>

#include "platform/errors.h"
#include "platform/form.h"

namespace tintora {

namespace {
std::string& FailedWhereStorage() {
  static std::string where;
  return where;
}
}  // namespace

Control::Control(std::string name, int left_, int top_, int width_, int height_)
    : left(left_), top(top_), width(width_), height(height_), name_(std::move(name)) {}

void Control::SetForeColor(int color) {
  // Checked before the cast, which would turn 256 into 0.
  if (color < 0 || color > 15) throw FormsError(kErrInvalidPropertyValue);
  fore_ = static_cast<std::uint8_t>(color);
}

void Control::SetBackColor(int color) {
  if (color < 0 || color > 15) throw FormsError(kErrInvalidPropertyValue);
  back_ = static_cast<std::uint8_t>(color);
}

void Control::RunHandler(const std::function<void()>& handler, const char* event) {
  if (!handler) return;
  HandlerScope scope((form_ ? form_->name() + "." : std::string()) + name_ + " " + event);
  handler();
}

HandlerScope::HandlerScope(std::string where)
    : where_(std::move(where)), exceptions_(std::uncaught_exceptions()) {}

HandlerScope::~HandlerScope() {
  // A higher count than at construction means an exception is leaving this scope. With nested
  // handlers the innermost unwinds first, and its name is kept.
  if (std::uncaught_exceptions() > exceptions_ && FailedWhereStorage().empty()) {
    FailedWhereStorage() = where_;
  }
}

const std::string& HandlerScope::FailedWhere() { return FailedWhereStorage(); }
void HandlerScope::Reset() { FailedWhereStorage().clear(); }

}  // namespace tintora
