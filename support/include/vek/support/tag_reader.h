#pragma once
// The tag reader of the XML-like text files (calibration, landmark and symbol repository
// files): ReadNextTagInTextFile and ReadNextTagInStream.
//
// Both functions read bytes (one byte = one character, Windows-1252 as stored) from the
// input's current position and behave identically:
//
//  1. They scan forward to the next '<'. Text before it that is not part of a tag is skipped.
//  2. "<!--" starts a comment, which is skipped whole up to and including the first "-->"
//     that begins after the "<!--" (so "<!---->" is the shortest comment; '<', '>' and quotes
//     inside a comment mean nothing). A comment not closed before the end of the input ends
//     the input (as 6. below).
//  3. Otherwise a tag runs from '<' to the first '>' that is not inside a double-quoted
//     attribute value (a '"' opens and the next '"' closes such a value; single quotes are
//     ordinary characters; a '<' inside a tag is an ordinary character). Inside a tag CR, LF
//     and TAB become blanks, so a tag may span lines. One bound keeps an unpaired quote
//     (`captext="a"b"`, `lat="5` — the files' writers do not escape quotes) from swallowing
//     the rest of the input: when a '>' inside quotes lies on the line the tag began on and
//     that line ends inside quotes, the tag ends at the line's last '>', and the text after
//     it up to the line break (which holds no '>', so no whole tag) is dropped.
//  4. The tag's name is its text after '<' up to the first blank, the closing '>' or a '/'
//     that is not the name's first character: "</dodudu>" has the name "/dodudu",
//     "<landmark/>" and "<landmark lat="1"/>" the name "landmark", "< a>" the empty name.
//     Tags whose names begin with '?' or '!' ("<?xml ...?>", "<!DOCTYPE ...>") are skipped
//     whatever the table holds. Otherwise the name is compared with the table entries
//     0..highestIndex (highestIndex clamped to the table's last entry) without regard to the
//     letter case of A-Z; the first equal entry gives the result, its 0-based table index.
//  5. A tag whose name is not in the table is skipped together with its content, and the
//     search goes on at the next '<'.
//  6. At the end of the input (also when it ends inside a tag or comment, which is then
//     discarded) the result is highestIndex, with attributes and content empty. A tag whose
//     name is the entry at highestIndex (e.g. "invalidtag" of the shared table) gives the same
//     result; callers treat both as "stop".
//
// For a tag found in the table:
//  - attributes = the tag's text after its name up to (excluding) the closing '>', with its
//    leading blanks removed and nothing else changed (CR/LF/TAB already blanks): for
//    `<landmark lat="1" long="2" />` it is `lat="1" long="2" /`;
//  - content = the bytes after the '>' up to (excluding) the next '<' or the end of the input,
//    byte for byte, line breaks included as they stand;
//  - the input is left positioned at that next '<' (not consumed), or at its end. A caller can
//    therefore switch to line reading (TTextFile::ReadLn, or a stream line reader) and sees the
//    rest of the input from the next tag on.
// At the end of the input the position is at the end.
//
// Memory: attributes and content are the only buffers that grow, to at most the size of the
// input; they are cleared (keeping their capacity) and appended to, never rebuilt per byte.
// The stream form reads ahead in chunks (growing from 512 bytes to 64 KiB within one call) and
// seeks the stream back to the '<' before returning.
//
// Errors: none of its own; the input's errors (filesystem_error from a file, EVEKError from a
// stream) pass through, leaving the position unspecified.

#include <vek/support/export.h>
#include <vek/support/streams.h>
#include <vek/support/text_file.h>

#include <span>
#include <string>

namespace vek {

/// Reads the next tag whose name is in table[0..highestIndex] from an open text file (open
/// for reading), as described above. Returns its 0-based index, or highestIndex at the end.
VEK_SUPPORT_EXPORT int ReadNextTagInTextFile(TTextFile& file, std::span<const std::string> table, int highestIndex,
                                             std::string& attributes, std::string& content);

/// The same for a stream, from its current position.
VEK_SUPPORT_EXPORT int ReadNextTagInStream(TStream& stream, std::span<const std::string> table, int highestIndex,
                                           std::string& attributes, std::string& content);

}  // namespace vek
