#pragma once
// Error classes shared by every unit of the library.

#include <vek/support/export.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vek {

/// Base class of every error the library raises itself. The message is the whole text
/// (UTF-8). File input/output errors of the system are std::filesystem::filesystem_error
/// and do not derive from this class.
class VEK_SUPPORT_EXPORT EVEKError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Errors of the geodesy functions (bare lower-case messages such as "invalid eccentricity").
class VEK_SUPPORT_EXPORT EVEKGeoBasicsError : public EVEKError {
 public:
  using EVEKError::EVEKError;
};

/// Errors of the geographic database component.
class VEK_SUPPORT_EXPORT EVEKGeoDBError : public EVEKError {
 public:
  using EVEKError::EVEKError;
};

/// Errors of the map control, its calibration, landmarks and symbol repository.
class VEK_SUPPORT_EXPORT EVEKDodUduError : public EVEKError {
 public:
  using EVEKError::EVEKError;
};

/// The message form of a component's own errors: `Component "<name>": <text>`.
VEK_SUPPORT_EXPORT std::string ComponentMessage(std::string_view componentName, std::string_view text);

}  // namespace vek
