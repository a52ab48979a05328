// Win32Registry.cpp -- registry keys and values in one text file, rewritten atomically.
#include "platform/win32/Win32Registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32Handle.h"

namespace {

// One value as it sits in memory between Load and Save. m_data holds raw bytes whatever the type:
// a REG_DWORD is its four bytes in host order, and a REG_SZ has no terminator because
// RegSetValueExA cuts it and RegQueryValueExA adds it back.
struct RegValue_t {
  std::string m_name;  // empty: the default value
  DWORD m_uType = REG_NONE;
  std::string m_data;  // texts without their terminator
};

// One [key] line of the file with the values that follow it. Parent keys need no entry of their
// own, since KeyExists infers them from the paths below them.
struct RegKey_t {
  std::string m_path;  // "HKEY_CURRENT_USER\Software\ZELT_MEDIA"
  std::vector<RegValue_t> m_values;
};

using Registry_t = std::vector<RegKey_t>;

// What an HKEY other than a root points to. It keeps the path and no pointer to a RegKey_t,
// because each call loads its own Registry_t and drops it on return.
class Win32RegKey_c : public Win32Object_c {
 public:
  explicit Win32RegKey_c(std::string path) : Win32Object_c(KIND_REGISTRY_KEY), m_path(std::move(path)) {}
  std::string m_path;
};

// Held from Load to the end of each call that reads or changes the file, so two threads of this
// process cannot both load the same state and have the second Save undo the first.
std::mutex g_registryLock;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// An empty variable counts as unset. With neither XDG_CONFIG_HOME nor HOME the folder is
// /tmp/.config/morquist.
std::string ConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config && *config) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : "/tmp") + "/.config";
  }
  return base + "/morquist";
}

std::string RegistryFile() { return ConfigFolder() + "/registry.txt"; }

// Roots are fixed numbers and not addresses of objects, so they are told apart by value alone.
// KeyPath and RegCloseKey ask here before they treat a handle as an object.
const char* RootName(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (key == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (key == HKEY_USERS) return "HKEY_USERS";
  return nullptr;
}

// The full path of an open key or root; false for a handle that is neither.
bool KeyPath(HKEY key, std::string& path) {
  if (const char* root = RootName(key)) {
    path = root;
    return true;
  }
  auto* object =
      static_cast<Win32RegKey_c*>(Win32Object_c::FromHandle(key, Win32Object_c::KIND_REGISTRY_KEY));
  if (!object) return false;
  path = object->m_path;
  return true;
}

// Appends the sub key one component at a time and drops empty ones, so leading, doubled and
// trailing backslashes do not matter: "HKEY_CURRENT_USER" with "\Software\\Zelt\" gives
// "HKEY_CURRENT_USER\Software\Zelt". A null or empty sub key gives the base itself. Stored and
// requested paths both pass through here, which is what lets them be compared as plain text.
std::string JoinKey(const std::string& base, const char* subKey) {
  std::string path = base;
  std::string part;
  for (const char* c = subKey ? subKey : "";; ++c) {
    if (*c == '\\' || *c == 0) {
      if (!part.empty()) path += "\\" + part;
      part.clear();
      if (*c == 0) break;
    } else {
      part += *c;
    }
  }
  return path;
}

// Text values: backslash, quote and control bytes are escaped.
std::string Quote(const std::string& text) {
  std::string out = "\"";
  // The unsigned type matters: as a signed char a byte from 0x80 up would be negative, pass the "<
  // 0x20" test and be printed with too many digits. Such bytes are written as they are.
  for (unsigned char c : text) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      // A carriage return becomes \x0d here, so a text never puts a raw one in the file, where
      // Load strips it from line ends.
      char hex[8];
      std::snprintf(hex, sizeof(hex), "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads a quoted text at pos; moves pos past its closing quote. False when it is malformed.
bool Unquote(const std::string& line, size_t& pos, std::string& text) {
  if (pos >= line.size() || line[pos] != '"') return false;
  text.clear();
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    if (++pos >= line.size()) return false;
    char e = line[pos];
    if (e == 'n') {
      text += '\n';
    } else if (e == 'x') {
      // Both digits must lie inside the line. The loop's own ++pos then steps past the second one.
      if (pos + 2 >= line.size()) return false;
      int hi = HexValue(line[pos + 1]), lo = HexValue(line[pos + 2]);
      if (hi < 0 || lo < 0) return false;
      text += static_cast<char>(hi * 16 + lo);
      pos += 2;
    } else {
      text += e;
    }
  }
  return false;
}

// Reads pairs of hex digits; commas and spaces between pairs are skipped. "01,ff" gives the bytes
// 0x01 and 0xFF, while "1,2" fails because each byte needs two digits. An empty text is valid and
// gives no bytes, as for a value of size zero.
bool ParseHexBytes(const std::string& text, std::string& bytes) {
  bytes.clear();
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ',' || text[pos] == ' ') {
      ++pos;
      continue;
    }
    if (pos + 1 >= text.size()) return false;
    int hi = HexValue(text[pos]), lo = HexValue(text[pos + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes += static_cast<char>(hi * 16 + lo);
    pos += 2;
  }
  return true;
}

// Reads what FormatValue writes, and also the shorter "hex:" form. The caller makes sure that the
// line is not empty. On false the value may be half filled, so Load throws it away.
bool ParseValue(const std::string& line, RegValue_t& value) {
  size_t pos = 0;
  if (line[0] == '@') {
    value.m_name.clear();
    pos = 1;
  } else if (!Unquote(line, pos, value.m_name)) {
    return false;
  }
  if (pos >= line.size() || line[pos] != '=') return false;
  ++pos;
  std::string rest = line.substr(pos);
  if (!rest.empty() && rest[0] == '"') {
    value.m_uType = REG_SZ;
    size_t at = 0;
    return Unquote(rest, at, value.m_data);
  }
  if (rest.rfind("dword:", 0) == 0) {
    std::string digits = rest.substr(6);
    // Exactly eight digits, so the number cannot overflow 32 bits.
    if (digits.size() != 8) return false;
    uint32_t number = 0;
    for (char c : digits) {
      int v = HexValue(c);
      if (v < 0) return false;
      number = number * 16 + static_cast<uint32_t>(v);
    }
    value.m_uType = REG_DWORD;
    // The number is stored in host byte order, the form in which callers pass a DWORD. On a
    // little-endian host "dword:0000001f" becomes the bytes 1f 00 00 00.
    value.m_data.assign(reinterpret_cast<const char*>(&number), 4);
    return true;
  }
  if (rest.rfind("hex(", 0) == 0) {
    size_t close = rest.find("):");
    if (close == std::string::npos) return false;
    char* end = nullptr;
    unsigned long type = std::strtoul(rest.c_str() + 4, &end, 16);
    // The type is hexadecimal and must fill the brackets up to ")": "hex(2):41,00" gives type 2
    // and two bytes, while "hex(2z):" is refused.
    if (end != rest.c_str() + close) return false;
    value.m_uType = static_cast<DWORD>(type);
    return ParseHexBytes(rest.substr(close + 2), value.m_data);
  }
  if (rest.rfind("hex:", 0) == 0) {
    value.m_uType = REG_BINARY;
    return ParseHexBytes(rest.substr(4), value.m_data);
  }
  return false;
}

// Malformed lines are skipped: a damaged file loses those lines, never the process.
Registry_t Load() {
  // A missing or unreadable file gives an empty registry, in which only the roots exist.
  Registry_t registry;
  std::ifstream in(RegistryFile(), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Comment lines are not kept, so the next Save drops them.
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 3) continue;
      // With an empty base JoinKey puts a backslash before the first component; substr(1) below
      // takes it off again. A line whose brackets hold only backslashes leaves nothing and adds no
      // key.
      std::string path = JoinKey("", line.substr(1, line.size() - 2).c_str());
      if (path.size() > 1) registry.push_back(RegKey_t{path.substr(1), {}});
      continue;
    }
    RegValue_t value;
    // A value belongs to the last key read, so values ahead of the first key line have no owner
    // and are ignored.
    if (registry.empty() || !ParseValue(line, value)) continue;
    registry.back().m_values.push_back(std::move(value));
  }
  return registry;
}

// Picks the most readable form that ParseValue turns back into the same type and bytes. A
// REG_DWORD whose data is not four bytes long cannot be shown as a number, so it takes the general
// form, "hex(4):" and its bytes.
std::string FormatValue(const RegValue_t& value) {
  std::string line = value.m_name.empty() ? "@" : Quote(value.m_name);
  line += '=';
  if (value.m_uType == REG_SZ) return line + Quote(value.m_data);
  if (value.m_uType == REG_DWORD && value.m_data.size() == 4) {
    uint32_t number;
    std::memcpy(&number, value.m_data.data(), 4);
    char digits[16];
    std::snprintf(digits, sizeof(digits), "dword:%08x", number);
    return line + digits;
  }
  char head[24];
  std::snprintf(head, sizeof(head), "hex(%x):", value.m_uType);
  line += head;
  for (size_t i = 0; i < value.m_data.size(); ++i) {
    char byte[4];
    std::snprintf(byte, sizeof(byte), i ? ",%02x" : "%02x", static_cast<unsigned char>(value.m_data[i]));
    line += byte;
  }
  return line;
}

// Creates each leading part of the path in turn, as mkdir makes only one level: for
// "/home/u/.config" that is "/home", "/home/u" and "/home/u/.config". The empty part before the
// leading slash is skipped, and a folder that already exists counts as success.
bool MakeFolders(const std::string& folder) {
  std::string path;
  size_t start = 0;
  while (start <= folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    path = folder.substr(0, end);
    start = end + 1;
    if (path.empty()) continue;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Writes the whole registry to a temporary file, then renames it over the old one.
bool Save(const Registry_t& registry) {
  std::string folder = ConfigFolder();
  if (!MakeFolders(folder)) return false;
  std::ostringstream text;
  text << "; Morquist registry: one [key] line per key, then its values.\n";
  for (const RegKey_t& key : registry) {
    text << "[" << key.m_path << "]\n";
    for (const RegValue_t& value : key.m_values) text << FormatValue(value) << "\n";
  }
  std::string bytes = text.str();
  std::string target = RegistryFile();
  // The temporary file lies in the target's folder because rename works only within one file
  // system. The process id keeps two processes from writing to the same temporary file.
  std::string temporary = target + ".tmp." + std::to_string(getpid());
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  // write may take only part of the bytes or be interrupted by a signal, so the loop goes on from
  // what was done.
  while (done < bytes.size()) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  // The data is forced to disk before the rename; otherwise a crash could leave the new name on an
  // incomplete file.
  bool ok = done == bytes.size() && fsync(fd) == 0;
  // close stands first in the condition so that the descriptor is released even when writing
  // failed.
  ok = close(fd) == 0 && ok;
  if (!ok || rename(temporary.c_str(), target.c_str()) != 0) {
    // On failure the old registry file is still in place, and only the temporary one is removed.
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

// The pointer leads into the vector and is valid only until a key is added. When a path appears
// twice in the file, the first entry is the one used.
RegKey_t* FindKey(Registry_t& registry, const std::string& path) {
  for (RegKey_t& key : registry)
    if (EqualNoCase(key.m_path, path)) return &key;
  return nullptr;
}

// A key exists when it has its own line, when a key below it does, or when it is a root.
bool KeyExists(Registry_t& registry, const std::string& path) {
  if (path.find('\\') == std::string::npos) return true;
  // The added backslash keeps the match on whole components: "HKEY_CURRENT_USER\Soft" does not
  // exist merely because "HKEY_CURRENT_USER\Software" does.
  for (RegKey_t& key : registry)
    if (EqualNoCase(key.m_path, path) || StartsWithNoCase(key.m_path, path + "\\")) return true;
  return false;
}

// Takes a null key, so callers can pass FindKey's result straight in. A null name looks for the
// empty one, the default value.
RegValue_t* FindValue(RegKey_t* key, const char* name) {
  if (!key) return nullptr;
  std::string wanted = name ? name : "";
  for (RegValue_t& value : key->m_values)
    if (EqualNoCase(value.m_name, wanted)) return &value;
  return nullptr;
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY root, const char* subKey, DWORD, REGSAM, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::string base;
  if (!KeyPath(root, base)) return ERROR_INVALID_HANDLE;
  std::string path = JoinKey(base, subKey);
  std::lock_guard<std::mutex> guard(g_registryLock);
  Registry_t registry = Load();
  // Opening adds nothing to the file, and a key that exists only as the parent of another can be
  // opened too.
  if (!KeyExists(registry, path)) return ERROR_FILE_NOT_FOUND;
  *result = reinterpret_cast<HKEY>(static_cast<Win32Object_c*>(new Win32RegKey_c(path)));
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExA(HKEY root, const char* subKey, DWORD, char*, DWORD, REGSAM, SECURITY_ATTRIBUTES*,
                        HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::string base;
  if (!KeyPath(root, base)) return ERROR_INVALID_HANDLE;
  std::string path = JoinKey(base, subKey);
  std::lock_guard<std::mutex> guard(g_registryLock);
  Registry_t registry = Load();
  bool existed = KeyExists(registry, path);
  // Only the full path gets a line; its parents exist through it. An existing key leaves the file
  // untouched, and if the save fails no handle is made.
  if (!existed) {
    registry.push_back(RegKey_t{path, {}});
    if (!Save(registry)) return ERROR_ACCESS_DENIED;
  }
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = reinterpret_cast<HKEY>(static_cast<Win32Object_c*>(new Win32RegKey_c(path)));
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, const char* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  std::string path;
  if (!KeyPath(key, path)) return ERROR_INVALID_HANDLE;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(g_registryLock);
  Registry_t registry = Load();
  // A key without a line of its own has no values, so it ends as ERROR_FILE_NOT_FOUND here.
  RegValue_t* value = FindValue(FindKey(registry, path), valueName);
  if (!value) return ERROR_FILE_NOT_FOUND;
  std::string bytes = value->m_data;
  // The terminator counts in the size: a stored "abc" needs 4 bytes, and a buffer of 3 gets
  // ERROR_MORE_DATA with *size set to 4. Other types come back exactly as stored.
  if (value->m_uType == REG_SZ) bytes += '\0';
  if (type) *type = value->m_uType;
  DWORD needed = static_cast<DWORD>(bytes.size());
  if (!size) return ERROR_SUCCESS;
  if (!data) {
    *size = needed;
    return ERROR_SUCCESS;
  }
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, bytes.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
  std::string path;
  if (!KeyPath(key, path)) return ERROR_INVALID_HANDLE;
  if (!data && size) return ERROR_INVALID_PARAMETER;
  // A std::string must not be built from a null pointer even for zero bytes, so an empty literal
  // takes its place.
  std::string bytes(reinterpret_cast<const char*>(data ? data : reinterpret_cast<const BYTE*>("")), size);
  // Cuts a text at its first zero byte, so "abc" passed with size 3 or 4 is stored the same way.
  // c_str() ends in a zero, so strlen stops even if the caller sent none.
  if (type == REG_SZ) bytes = bytes.substr(0, std::strlen(bytes.c_str()));
  std::lock_guard<std::mutex> guard(g_registryLock);
  Registry_t registry = Load();
  RegKey_t* owner = FindKey(registry, path);
  if (!owner) {
    if (!KeyExists(registry, path)) return ERROR_FILE_NOT_FOUND;
    // The key was open only as the parent of another key or as a root; its first value gives it a
    // line of its own.
    registry.push_back(RegKey_t{path, {}});
    owner = &registry.back();
  }
  RegValue_t* value = FindValue(owner, valueName);
  if (!value) {
    owner->m_values.push_back(RegValue_t{valueName ? valueName : "", type, {}});
    value = &owner->m_values.back();
  }
  // An existing value takes the new type as well as the new data, but keeps its name as first
  // spelled.
  value->m_uType = type;
  value->m_data = bytes;
  return Save(registry) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LSTATUS RegDeleteValueA(HKEY key, const char* valueName) {
  std::string path;
  if (!KeyPath(key, path)) return ERROR_INVALID_HANDLE;
  std::lock_guard<std::mutex> guard(g_registryLock);
  Registry_t registry = Load();
  RegKey_t* owner = FindKey(registry, path);
  RegValue_t* value = FindValue(owner, valueName);
  if (!value) return ERROR_FILE_NOT_FOUND;
  // The values lie next to each other in the vector, so the pointer's distance from data() is the
  // index to erase. The key's line stays even when its last value goes.
  owner->m_values.erase(owner->m_values.begin() + (value - owner->m_values.data()));
  return Save(registry) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LSTATUS RegCloseKey(HKEY key) {
  // Roots were never allocated, so closing one succeeds and does nothing.
  if (RootName(key)) return ERROR_SUCCESS;
  if (!Win32Object_c::FromHandle(key, Win32Object_c::KIND_REGISTRY_KEY)) return ERROR_INVALID_HANDLE;
  CloseHandle(key);
  return ERROR_SUCCESS;
}
