/*
 * Holds the visible and enabled state of a control and runs its event handlers inside a
 * HandlerScope, so that an error escaping one leaves the form, control and event name in the
 * parent's trace.
 */
#include "forms/control.h"

#include <exception>

namespace tintora {

Control::Control(std::string name, int left, int top, int width, int height)
    : Area(Rect{left, top, width, height}), name_(std::move(name)) {}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  // The flag changes first, because the parent judges the focused control by its present state.
  if (!visible && parent_) parent_->DropFocusIfGone();
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled && parent_) parent_->DropFocusIfGone();
}

void Control::RunHandler(const std::function<void()>& handler, const char* event) {
  if (!handler) return;
  HandlerScope scope(parent_ ? parent_->handler_trace() : nullptr,
                     (parent_ ? parent_->name() + "." : std::string()) + name_ + " " + event);
  handler();
}

HandlerScope::HandlerScope(HandlerTrace* trace, std::string where)
    : trace_(trace), where_(std::move(where)), exceptions_(std::uncaught_exceptions()) {}

HandlerScope::~HandlerScope() {
  // A higher count than at construction means an exception is leaving this scope, even if the
  // scope was opened during another unwinding. Inner scopes are destroyed first, so the innermost
  // name stays.
  if (trace_ && std::uncaught_exceptions() > exceptions_ && trace_->failed_where_.empty()) {
    trace_->failed_where_ = where_;
  }
}

}  // namespace tintora
