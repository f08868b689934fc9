#include "forms/control.h"

#include <exception>

namespace tintora {

namespace {
std::string& FailedWhereStorage() {
  static std::string where;
  return where;
}
}  // namespace

Control::Control(std::string name, int left, int top, int width, int height)
    : Area(Rect{left, top, width, height}), name_(std::move(name)) {}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  if (!visible && parent_) parent_->DropFocusIfGone();
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled && parent_) parent_->DropFocusIfGone();
}

void Control::RunHandler(const std::function<void()>& handler, const char* event) {
  if (!handler) return;
  HandlerScope scope((parent_ ? parent_->name() + "." : std::string()) + name_ + " " + event);
  handler();
}

HandlerScope::HandlerScope(std::string where)
    : where_(std::move(where)), exceptions_(std::uncaught_exceptions()) {}

HandlerScope::~HandlerScope() {
  if (std::uncaught_exceptions() > exceptions_ && FailedWhereStorage().empty()) {
    FailedWhereStorage() = where_;
  }
}

const std::string& HandlerScope::FailedWhere() { return FailedWhereStorage(); }
void HandlerScope::Reset() { FailedWhereStorage().clear(); }

}  // namespace tintora
