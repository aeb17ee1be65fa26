#pragma once
// What a headless part of the map control (its calibration, its landmark list) needs from the
// control that owns it: a way to repaint at once, and the control's name for error messages.

#include <vek/support/errors.h>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace vek {

/// The link from a headless part to its owning control. Without an owner (headless use) a
/// repaint does nothing and messages name the component "".
class TOwnerLink {
 public:
  /// Installs the owner's repaint (called where the part changes what the control shows).
  void SetRepaint(std::function<void()> repaint) { FRepaint = std::move(repaint); }
  /// Installs the source of the owner's current Name.
  void SetNameSource(std::function<std::string()> name) { FName = std::move(name); }

  /// Repaints the owning control at once; nothing when there is no owner.
  void Repaint() const {
    if (FRepaint) FRepaint();
  }
  /// The owning component's Name, or "" without an owner.
  std::string ComponentName() const { return FName ? FName() : std::string(); }
  /// A component message `Component "<Name>": <text>`.
  std::string Message(std::string_view text) const { return ComponentMessage(ComponentName(), text); }

 private:
  std::function<void()> FRepaint;
  std::function<std::string()> FName;
};

}  // namespace vek
