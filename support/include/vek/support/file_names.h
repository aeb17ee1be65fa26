#pragma once
// File-name helpers. Names follow the original platform's rules so that files made there open
// here: '\' and '/' are both path separators in every helper, and names that are spelt in
// another letter case than on disk are found by ResolveFileName.
//
// Names are UTF-8 strings. The splitting helpers are pure text functions (they never touch the
// file system) and return pieces of their argument with its separators unchanged. A drive
// prefix such as "C:" has no special meaning (':' is an ordinary character).

#include <vek/support/export.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

/// True for the two path separators '\' and '/'.
constexpr bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

/// The name without its folder: the text after the last separator (the whole name when it has
/// none; empty when the name ends in a separator). "C:\maps/a.b.jpg" -> "a.b.jpg".
VEK_SUPPORT_EXPORT std::string StripPath(std::string_view name);

/// Same as StripPath (the original platform's name for it).
VEK_SUPPORT_EXPORT std::string ExtractFileName(std::string_view name);

/// The folder part including its trailing separator: the text up to and including the last
/// separator; empty when the name has no separator. "maps\x.jpg" -> "maps\".
VEK_SUPPORT_EXPORT std::string ExtractFilePath(std::string_view name);

/// The extension with its dot: the text from the last '.' of the file-name part (after the last
/// separator) to the end; empty when that part has no dot. A dot in a folder name is not an
/// extension ("a.d/readme" -> ""). As on the original platform, a leading dot counts too:
/// ".hidden" -> ".hidden", and "name." -> ".".
VEK_SUPPORT_EXPORT std::string ExtractFileExt(std::string_view name);

/// The name without its last extension (as ExtractFileExt finds it); the folder is kept.
/// "maps\a.b.jpg" -> "maps\a.b", "a.d/readme" -> "a.d/readme", ".hidden" -> "", "name." -> "name".
VEK_SUPPORT_EXPORT std::string StripExtension(std::string_view name);

/// Replaces every '\' by '/'.
VEK_SUPPORT_EXPORT std::string ToSlashes(std::string_view name);

/// Finds a file or folder the way the original platform's case-insensitive file system would.
///
/// 1. n := name with '\' turned into '/'. If n exists (a file, a folder, or a symbolic link,
///    even a dangling one) it is returned as it is.
/// 2. Otherwise each path component is matched in turn against the listing of the folder
///    resolved so far: a component that exists exactly is taken as it is; otherwise the entries
///    whose names equal it without regard to ASCII letter case are candidates, the first in byte
///    order wins (for every component but the last only folders are candidates). Empty, "." and
///    ".." components are kept as they are. Only letters A-Z/a-z are folded; other bytes
///    (UTF-8 included) must match exactly.
/// 3. If every component matched, the resolved name is returned. If every component but the
///    last matched, the resolved folder joined with the last component as given is returned
///    (so that a file created under that name lands in the existing folder). Otherwise n is
///    returned, and a following open reports the usual "no such file" error.
/// The result always uses '/' separators; an empty name gives "". Never raises (file-system
/// errors while listing a folder count as "no match").
VEK_SUPPORT_EXPORT std::string ResolveFileName(std::string_view name);

/// Replaces each name by ResolveFileName(name). The names in one folder that exists as written
/// cost one listing of that folder together and no further system call (ResolveFileName costs a
/// call for each name, and a listing for each that does not exist as written): for the several
/// files of one document. When listing is given, it receives that listing (the names in the
/// folder, in byte order) when all names lie in one folder that could be listed, else nullopt:
/// it tells which files exist at no further cost.
VEK_SUPPORT_EXPORT void ResolveFileNames(std::vector<std::string>& names,
                                         std::optional<std::vector<std::string>>* listing = nullptr);

/// Whether ResolveFileName(name) names something that exists.
VEK_SUPPORT_EXPORT bool FileExistsResolved(std::string_view name);
/// Whether something (a file, a folder, a link, dangling or not) exists under exactly that name:
/// one system call, no resolution.
VEK_SUPPORT_EXPORT bool NameExists(const std::string& name);

/// The text reduced to characters valid in short (8.3) file names: keeps the ASCII letters
/// A-Z and a-z (letter case kept), the digits 0-9, the punctuation
///   ! # $ % & ' ( ) - @ ^ _ { } ~
/// and the dot '.' (the separator of name and extension, so "photo 1.jpg" -> "photo1.jpg");
/// drops everything else: blanks, control characters, path separators '\' '/' ':', the other
/// punctuation (" * + , ; < = > ? [ ] | ` and so on) and every byte of a non-ASCII character.
/// The result is therefore plain ASCII and never contains a path separator.
VEK_SUPPORT_EXPORT std::string ReduceStringToFN83CompliantChars(std::string_view text);

}  // namespace vek
