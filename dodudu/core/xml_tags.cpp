/*
 * Gives each tag index, from 0 to XmlTagHighestIndex, its XML tag name; closing tags have their
 * own entries.
 */
#include <vek/dodudu/xml_tags.h>

namespace vek {

const std::array<std::string, XmlTagHighestIndex + 1> XmlTagTable = {
    "dodudu",   "/dodudu",   "calline",    "corners", "resolution", "gmlandmarks", "/gmlandmarks", "landmark",
    "calquads", "lmsymbols", "/lmsymbols", "symbol",  "utmzone",    "utmsouth",    "ellipsoid",    "invalidtag"};

}  // namespace vek
