#include <vek/support/file_names.h>

#include <vek/support/ascii.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace vek {
namespace {

std::size_t LastSeparator(std::string_view name) {
  for (std::size_t i = name.size(); i > 0; --i)
    if (IsPathSeparator(name[i - 1])) return i - 1;
  return std::string_view::npos;
}

// Position of the extension's dot in name, or npos.
std::size_t ExtensionDot(std::string_view name) {
  const std::size_t sep = LastSeparator(name);
  const std::size_t start = (sep == std::string_view::npos) ? 0 : sep + 1;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot < start) return std::string_view::npos;
  return dot;
}

// The system's calls directly (here and in NameExists): these run several times for every file
// opened, and a std::filesystem::path would be built and split into components for each.
bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Joins a resolved prefix and one component.
std::string Join(const std::string& base, std::string_view component) {
  std::string out = base;
  if (!out.empty() && out.back() != '/') out += '/';
  out += component;
  return out;
}

// The names in folder dir ("" for the current folder) in byte order, only those equal to like
// without regard to ASCII case when like is given; nullopt when dir is no folder that can be
// opened. Read with getdents64 into a buffer on the stack: opendir would allocate 32 KiB for each
// listing.
std::optional<std::vector<std::string>> SortedListing(const std::string& dir, std::string_view like = {}) {
  std::vector<std::string> names;
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  alignas(dirent64) char buffer[8192];
  for (;;) {
    const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
    if (got <= 0) break;  // the end, or an error: what was read counts
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const std::string_view name(entry->d_name);
      if (name != "." && name != ".." && (like.empty() || SameTextAscii(name, like))) names.emplace_back(name);
    }
  }
  ::close(fd);
  std::sort(names.begin(), names.end());
  return names;
}

// The entry of the listing of folder dir matching component without regard to ASCII case; the
// first in byte order; only folders when wantDir. Empty when there is none.
std::string FirstNoCaseMatch(const std::vector<std::string>& listing, const std::string& dir,
                             std::string_view component, bool wantDir) {
  for (const std::string& entry : listing)
    if (SameTextAscii(entry, component) && (!wantDir || IsDirectory(Join(dir, entry)))) return entry;
  return {};
}

std::string FindNoCase(const std::string& dir, std::string_view component, bool wantDir) {
  return FirstNoCaseMatch(SortedListing(dir, component).value_or(std::vector<std::string>()), dir, component, wantDir);
}

}  // namespace

std::string StripPath(std::string_view name) {
  const std::size_t sep = LastSeparator(name);
  return std::string(sep == std::string_view::npos ? name : name.substr(sep + 1));
}

std::string ExtractFileName(std::string_view name) { return StripPath(name); }

std::string ExtractFilePath(std::string_view name) {
  const std::size_t sep = LastSeparator(name);
  return sep == std::string_view::npos ? std::string() : std::string(name.substr(0, sep + 1));
}

std::string ExtractFileExt(std::string_view name) {
  const std::size_t dot = ExtensionDot(name);
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string StripExtension(std::string_view name) {
  const std::size_t dot = ExtensionDot(name);
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string ToSlashes(std::string_view name) {
  std::string out(name);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string ResolveFileName(std::string_view name) {
  const std::string n = ToSlashes(name);
  if (n.empty() || NameExists(n)) return n;

  // Most often only the last component is missing or spelt otherwise (a file about to be
  // created): when the folder exists as written, the walk below would take every component of
  // it as it stands, so only the last one is matched.
  if (const std::size_t slash = n.rfind('/'); slash != std::string::npos && slash + 1 < n.size()) {
    const std::string folder = slash == 0 ? std::string("/") : n.substr(0, slash);
    if (IsDirectory(folder)) {
      const std::string match = FindNoCase(folder, std::string_view(n).substr(slash + 1), false);
      return match.empty() ? n : Join(folder, match);
    }
  }

  // Split into components; a leading '/' makes the name absolute.
  std::vector<std::string_view> parts;
  const std::string_view sv(n);
  std::size_t start = 0;
  while (start <= sv.size()) {
    const std::size_t slash = sv.find('/', start);
    const std::size_t end = (slash == std::string_view::npos) ? sv.size() : slash;
    parts.push_back(sv.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }

  std::string resolved;  // what has been resolved so far, without a trailing '/'
  bool first = true;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::string_view part = parts[k];
    const bool last = (k + 1 == parts.size());
    if (first) {
      first = false;
      if (part.empty()) {         // absolute name: the root
        resolved.assign(1, '/');  // (not = "/": a false -Wrestrict of GCC 12)
        continue;
      }
    }
    if (part.empty()) {  // "a//b" or a trailing separator
      if (last && !resolved.empty() && resolved.back() != '/') resolved += '/';
      continue;
    }
    if (part == "." || part == "..") {
      resolved = resolved.empty() ? std::string(part) : Join(resolved, part);
      continue;
    }
    const std::string exact = resolved.empty() ? std::string(part) : Join(resolved, part);
    if (NameExists(exact) && (last || IsDirectory(exact))) {
      resolved = exact;
      continue;
    }
    const std::string match = FindNoCase(resolved, part, !last);
    if (!match.empty()) {
      resolved = resolved.empty() ? match : Join(resolved, match);
      continue;
    }
    if (last) return exact;  // the folder exists: keep the last component as given
    return n;
  }
  return resolved;
}

void ResolveFileNames(std::vector<std::string>& names, std::optional<std::vector<std::string>>* listingOut) {
  std::string listedFolder;
  std::optional<std::vector<std::string>> listing;  // of listedFolder, in byte order
  bool listed = false, oneListing = true;
  for (std::string& n : names) {
    if (n.find('\\') != std::string::npos) std::replace(n.begin(), n.end(), '\\', '/');
    const std::size_t slash = n.rfind('/');
    if (n.empty() || (slash != std::string::npos && slash + 1 == n.size())) {  // a folder's name
      n = ResolveFileName(n);
      oneListing = false;
      continue;
    }
    // The listing answers whether the name exists as written too: no system call per name.
    const std::string_view folder = slash == std::string::npos ? std::string_view()
                                    : slash == 0                 ? std::string_view("/")
                                                                 : std::string_view(n).substr(0, slash);
    if (!listed || folder != listedFolder) {
      oneListing = oneListing && !listed;
      listedFolder = folder;
      listing = SortedListing(listedFolder);
      listed = true;
    }
    if (!listing) {  // missing, spelt otherwise, or not to be listed: the full walk
      n = ResolveFileName(n);
      continue;
    }
    const std::string_view leaf = std::string_view(n).substr(slash + 1);  // (npos + 1 is 0)
    if (std::binary_search(listing->begin(), listing->end(), leaf)) continue;
    const std::string match = FirstNoCaseMatch(*listing, listedFolder, leaf, false);
    if (!match.empty()) n = listedFolder.empty() ? match : Join(listedFolder, match);
  }
  if (listingOut) *listingOut = oneListing && listed ? std::move(listing) : std::nullopt;
}

bool NameExists(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0;
}

bool FileExistsResolved(std::string_view name) {
  if (const std::string n = ToSlashes(name); !n.empty() && NameExists(n)) return true;  // the common case, one call
  const std::string r = ResolveFileName(name);
  return !r.empty() && NameExists(r);
}

std::string ReduceStringToFN83CompliantChars(std::string_view text) {
  static constexpr std::string_view kPunctuation = "!#$%&'()-@^_{}~.";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      kPunctuation.find(c) != std::string_view::npos;
    if (keep) out += c;
  }
  return out;
}

}  // namespace vek
