// Win32Path.cpp -- program paths to host paths, and the case-insensitive lookup with its listings.
#include "platform/win32/Win32Path.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Program paths become host paths here, and names are matched without regard to case where the
// exact spelling is absent. Win32ResolveCase first tries a folder it has resolved before, then
// walks the whole path with ResolveComponents; both search folders through FindInFolder. Folder
// listings and resolved folders are cached in two maps, each with its own lock, and the two locks
// are not held together. A listing is reused only while the folder's device, inode and time stamps
// stay the same.
struct Listing_t {
  dev_t m_device = 0;
  ino_t m_inode = 0;
  timespec m_modified{};
  timespec m_changed{};
  std::vector<std::string> m_names;  // byte order
};

// The fallback serves the loader thread as well as the main thread.
std::mutex g_listingLock;
std::unordered_map<std::string, Listing_t> g_listings;
// Limits both maps. A full map is emptied as a whole, which costs new lookups but loses nothing
// else.
constexpr size_t kMaxListings = 4096;

// Folds A to Z only, whatever the locale; other bytes, such as those of accented letters, must
// match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// An empty folder stands for a relative path's start, so no slash is put before the leaf; the root
// already ends in one.
std::string Join(const std::string& folder, const std::string& leaf) {
  if (folder.empty()) return leaf;
  if (folder.back() == '/') return folder + leaf;
  return folder + "/" + leaf;
}

bool ReadListing(const std::string& folder, const struct stat& info, Listing_t& listing) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  listing = Listing_t();
  // These values come from a stat made before the folder is read, so a change during the reading
  // can show up as a mismatch at the next lookup.
  listing.m_device = info.st_dev;
  listing.m_inode = info.st_ino;
  listing.m_modified = info.st_mtim;
  listing.m_changed = info.st_ctim;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing.m_names.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(listing.m_names.begin(), listing.m_names.end());
  return true;
}

// The entry of a folder that matches a name without regard to case; false when none does.
bool FindInFolder(const std::string& folder, const std::string& name, std::string& found) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  std::lock_guard<std::mutex> guard(g_listingLock);
  auto it = g_listings.find(folder);
  bool fresh = it != g_listings.end() && it->second.m_device == info.st_dev &&
               it->second.m_inode == info.st_ino && SameTime(it->second.m_modified, info.st_mtim) &&
               SameTime(it->second.m_changed, info.st_ctim);
  if (!fresh) {
    // Only a new folder makes the map grow; refreshing an old entry does not, so it needs no room.
    if (it == g_listings.end() && g_listings.size() >= kMaxListings) g_listings.clear();
    Listing_t listing;
    // Reading into a local listing leaves the map untouched when the folder cannot be opened.
    if (!ReadListing(folder, info, listing)) return false;
    it = g_listings.insert_or_assign(folder, std::move(listing)).first;
  }
  const std::vector<std::string>& names = it->second.m_names;
  // An exact match wins over names that differ in case. The search relies on the order ReadListing
  // sorted the names into.
  if (std::binary_search(names.begin(), names.end(), name)) {
    found = name;
    return true;
  }
  // Among names that differ only in case, the first in byte order wins: for "readme", "README" is
  // chosen before "Readme".
  for (const std::string& candidate : names) {
    if (EqualNoCase(candidate, name)) {
      found = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string Win32HostPath(const char* path) {
  std::string host = path ? path : "";
  std::replace(host.begin(), host.end(), '\\', '/');
  return host;
}

std::string Win32ProgramPath(const std::string& hostPath) {
  std::string program = hostPath;
  std::replace(program.begin(), program.end(), '/', '\\');
  return program;
}

void Win32SplitHostPath(const std::string& hostPath, std::string& folder, std::string& leaf) {
  // Trailing slashes go, but a lone "/" stays. "a/b/" splits into "a" and "b", "b" into "." and
  // "b", "/b" into "/" and "b", and "/" into "/" and an empty leaf.
  std::string path = hostPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder.assign(1, '.');
    leaf = path;
  } else {
    if (slash == 0)
      folder.assign(1, '/');
    else
      folder.assign(path, 0, slash);
    leaf.assign(path, slash + 1, std::string::npos);
  }
}

namespace {

// Folders resolved before, by the spelling the program used: the files of one folder are opened
// one after another, so the folder's own components need not be looked up again for each.
std::mutex g_folderLock;
std::unordered_map<std::string, std::string> g_resolvedFolders;

bool ResolveComponents(const std::string& hostPath, std::string& resolved);

}  // namespace

bool Win32ResolveCase(const std::string& hostPath, std::string& resolved) {
  if (hostPath.empty()) return false;
  std::string folder, leaf;
  Win32SplitHostPath(hostPath, folder, leaf);
  // Paths that end in "." or "..", and the root, have no ordinary name to look up in a folder, so
  // they bypass the folder cache.
  bool plainLeaf = !leaf.empty() && leaf != "." && leaf != ".." && folder != hostPath;
  if (plainLeaf) {
    std::string known;
    {
      std::lock_guard<std::mutex> guard(g_folderLock);
      auto it = g_resolvedFolders.find(folder);
      if (it != g_resolvedFolders.end()) known = it->second;
    }
    std::string found;
    // A miss here is not final, since the remembered folder may have been renamed; the full walk
    // below decides.
    if (!known.empty() && FindInFolder(known, leaf, found)) {
      resolved = Join(known, found);
      return true;
    }
  }
  if (!ResolveComponents(hostPath, resolved)) return false;
  if (plainLeaf) {
    std::string resolvedFolder, resolvedLeaf;
    Win32SplitHostPath(resolved, resolvedFolder, resolvedLeaf);
    std::lock_guard<std::mutex> guard(g_folderLock);
    if (g_resolvedFolders.size() >= kMaxListings) g_resolvedFolders.clear();
    // The key is the program's spelling and the value the real one: if "Data/maps/a.txt" resolves
    // to "data/Maps/A.txt", "Data/maps" is stored with "data/Maps".
    g_resolvedFolders[folder] = resolvedFolder;
  }
  return true;
}

namespace {

// Walks from left to right, keeping each component that exists as spelled and searching the folder
// so far for one that does not. Empty components from doubled or trailing slashes are skipped. The
// caller must not pass an empty path, as the first character is read at once.
bool ResolveComponents(const std::string& hostPath, std::string& resolved) {
  std::string current = hostPath[0] == '/' ? "/" : "";
  size_t start = 0;
  while (start <= hostPath.size()) {
    size_t end = hostPath.find('/', start);
    if (end == std::string::npos) end = hostPath.size();
    std::string component = hostPath.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string next = Join(current, component);
    struct stat info;
    // "." and ".." are accepted unchecked because listings leave them out. lstat does not follow
    // links, so a link counts as present even if its target is missing.
    if (component == "." || component == ".." || lstat(next.c_str(), &info) == 0) {
      current = next;
      continue;
    }
    // Only a missing name calls for the case search; other errors, such as denied access, end the
    // walk.
    if (errno != ENOENT) return false;
    std::string found;
    if (!FindInFolder(current.empty() ? "." : current, component, found)) return false;
    current = Join(current, found);
  }
  resolved = current.empty() ? "." : current;
  return true;
}

}  // namespace

// An existing file that differs only in case is reused, so no second one appears beside it.
// Otherwise the folder is resolved and the leaf keeps the requested spelling; if the folder is not
// found either, the path comes back unchanged.
std::string Win32ResolveForCreate(const std::string& hostPath) {
  std::string resolved;
  if (Win32ResolveCase(hostPath, resolved)) return resolved;
  std::string folder, leaf;
  Win32SplitHostPath(hostPath, folder, leaf);
  if (leaf.empty() || folder == hostPath) return hostPath;
  std::string resolvedFolder;
  if (!Win32ResolveCase(folder, resolvedFolder)) return hostPath;
  // A bare "new.txt" splits into "." and "new.txt"; returning the leaf avoids a "./" the caller
  // did not write.
  if (resolvedFolder == "." && hostPath.rfind("./", 0) != 0) return leaf;
  return Join(resolvedFolder, leaf);
}

// Makes the next lookup under this folder spelling read the folder again, even if its time stamps
// look the same. Erasing a folder that was not cached does nothing.
void Win32ForgetListingOf(const std::string& hostPath) {
  std::string folder, leaf;
  Win32SplitHostPath(hostPath, folder, leaf);
  std::lock_guard<std::mutex> guard(g_listingLock);
  g_listings.erase(folder);
}
