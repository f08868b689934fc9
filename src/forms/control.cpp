/*
 * Hiding or disabling a control lets its form move the focus, and handlers run inside a scope
 * whose destructor notes where an error escaped.
 */
#include "forms/control.h"

#include <exception>
#include <functional>
#include <utility>

#include "forms/form.h"

namespace tintora {

Control::Control(std::string name, int left, int top, int width, int height)
    : Area(Rect{left, top, width, height}), name_(std::move(name)) {}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  if (!visible && form_) form_->DropFocusIfGone();
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled && form_) form_->DropFocusIfGone();
}

void Control::RunHandler(const std::function<void()>& handler, const char* event) {
  if (!handler) return;
  HandlerScope scope(form_ ? form_->handler_trace() : nullptr,
                     (form_ ? form_->name() + "." : std::string()) + name_ + " " + event);
  handler();
}

HandlerScope::HandlerScope(HandlerTrace* trace, std::string where)
    : trace_(trace), where_(std::move(where)), exceptions_(std::uncaught_exceptions()) {}

HandlerScope::~HandlerScope() {
  // More exceptions in flight than at construction means that one is leaving this scope. Comparing
  // counts keeps a handler that ends normally during an earlier unwinding from being named.
  if (trace_ && std::uncaught_exceptions() > exceptions_) trace_->Note(where_);
}

}  // namespace tintora
