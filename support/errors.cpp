/*
 * Builds an error message naming a component, as Component "name": text.
 */
#include <vek/support/errors.h>

namespace vek {

std::string ComponentMessage(std::string_view componentName, std::string_view text) {
  std::string message = "Component \"";
  message += componentName;
  message += "\": ";
  message += text;
  return message;
}

}  // namespace vek
