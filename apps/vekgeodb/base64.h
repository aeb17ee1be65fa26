#pragma once
// Base64 (the standard alphabet with '=' padding) for BLOB contents in GeoJSON.

#include <optional>
#include <string>
#include <string_view>

namespace vek {

/// The bytes as base64 text.
std::string EncodeBase64(std::string_view bytes);

/// The bytes of base64 text, or nullopt when it is not base64 (a character outside the alphabet, a
/// length that is not a multiple of 4, padding anywhere but at the end). No whitespace is allowed.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace vek
