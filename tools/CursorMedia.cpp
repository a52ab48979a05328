// CursorMedia.cpp -- the animated cursor writer and the resource table's source.
#include "tools/CursorMedia.h"

#include <cstdio>

namespace {
void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>* out, const char* tag) { out->insert(out->end(), tag, tag + 4); }

void PutChunk(std::vector<uint8_t>* out, const char* tag, const std::vector<uint8_t>& body) {
  PutTag(out, tag);
  PutU32(out, static_cast<uint32_t>(body.size()));
  out->insert(out->end(), body.begin(), body.end());
  if (body.size() & 1) out->push_back(0);
}

// One cursor frame: an icon file of type 2 with one 32-bit image and its hot spot in the middle.
std::vector<uint8_t> CursorFrame(uint32_t edge, uint32_t colour) {
  std::vector<uint8_t> image;
  PutU32(&image, 40);
  PutU32(&image, edge);
  PutU32(&image, edge * 2);  // colour and mask halves
  PutU16(&image, 1);
  PutU16(&image, 32);
  for (int i = 0; i < 6; ++i) PutU32(&image, 0);
  for (uint32_t i = 0; i < edge * edge; ++i) {
    uint32_t x = i % edge, y = i / edge;
    PutU32(&image, (x + y < edge) ? colour : 0);  // an arrow-like triangle
  }
  uint32_t maskRow = ((edge + 31) / 32) * 4;
  image.insert(image.end(), static_cast<size_t>(maskRow) * edge, 0);
  std::vector<uint8_t> icon;
  PutU16(&icon, 0);
  PutU16(&icon, 2);
  PutU16(&icon, 1);
  icon.push_back(static_cast<uint8_t>(edge));
  icon.push_back(static_cast<uint8_t>(edge));
  icon.push_back(0);
  icon.push_back(0);
  PutU16(&icon, 0);  // hot spot x, y
  PutU16(&icon, 0);
  PutU32(&icon, static_cast<uint32_t>(image.size()));
  PutU32(&icon, 22);
  icon.insert(icon.end(), image.begin(), image.end());
  return icon;
}
}  // namespace

std::vector<uint8_t> CursorMediaAcon(const CursorMediaSpec_t& spec) {
  std::vector<uint8_t> body;
  PutTag(&body, "ACON");
  if (spec.bInfo) {
    std::vector<uint8_t> info;
    PutTag(&info, "INFO");
    const std::vector<uint8_t> title = {'m', 'q', 0};
    PutChunk(&info, "INAM", title);
    PutChunk(&body, "LIST", info);
  }
  std::vector<uint8_t> header;
  PutU32(&header, 36);
  PutU32(&header, spec.uFrames);
  PutU32(&header, spec.uFrames);  // steps
  for (int i = 0; i < 4; ++i) PutU32(&header, 0);
  PutU32(&header, spec.uDisplayRate);
  PutU32(&header, 1);  // icon frames
  PutChunk(&body, "anih", header);
  if (!spec.rates.empty()) {
    std::vector<uint8_t> rates;
    for (uint32_t rate : spec.rates) PutU32(&rates, rate);
    PutChunk(&body, "rate", rates);
  }
  std::vector<uint8_t> frames;
  PutTag(&frames, "fram");
  for (uint32_t i = 0; i < spec.uFrames; ++i)
    PutChunk(&frames, "icon", CursorFrame(spec.uEdge, spec.uColour));
  PutChunk(&body, "LIST", frames);
  std::vector<uint8_t> riff;
  PutChunk(&riff, "RIFF", body);
  return riff;
}

const std::vector<std::string>& CursorMediaResourceNames() {
  static const std::vector<std::string> names = {
      "MQCURSOR_SELECT_CLICK", "MQCURSOR_SELECT", "MQCURSOR_USE",     "MQCURSOR_TAKE",
      "MQCURSOR_CRACK",        "MQCURSOR_ATTACK", "MQCURSOR_MATTACK", "MQCURSOR_NOCAST",
      "MQCURSOR_NOT",          "MQCURSOR_FLY",    "MQCURSOR_THINK",   "MQCURSOR_CURSOR"};
  return names;
}

std::string CursorMediaResourceSource() {
  std::string source =
      "// Win32BinaryResources.cpp -- the program's compiled-in binary resources: the twelve animated\n"
      "// cursors of the pointer. Written by make_cursor_media; do not edit.\n"
      "#include \"platform/win32/Win32Cursor.h\"\n\nnamespace {\n";
  const std::vector<std::string>& names = CursorMediaResourceNames();
  for (size_t n = 0; n < names.size(); ++n) {
    CursorMediaSpec_t spec;
    // The click cursor plays once, quickly; the others loop slowly.
    spec.uFrames = n == 0 ? 3 : 2;
    if (n == 0) spec.rates = {4, 4, 4};
    spec.uColour = 0xFF000000u | static_cast<uint32_t>(0x204060 + 0x0F1311 * n);
    std::vector<uint8_t> bytes = CursorMediaAcon(spec);
    char line[64];
    source += "const BYTE k" + std::to_string(n) + "[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (i % 24 == 0) source += "\n    ";
      std::snprintf(line, sizeof(line), "%u,", bytes[i]);
      source += line;
    }
    source += "\n};\n";
  }
  source += "}  // namespace\n\nextern const Win32BinaryResource_t g_aWin32BinaryResources[] = {\n";
  for (size_t n = 0; n < names.size(); ++n)
    source += "    {\"ANI_CURSOR\", \"" + names[n] + "\", k" + std::to_string(n) + ", sizeof(k" +
              std::to_string(n) + ")},\n";
  source +=
      "};\nextern const int g_iWin32BinaryResourceCount =\n    sizeof(g_aWin32BinaryResources) / "
      "sizeof(g_aWin32BinaryResources[0]);\n";
  return source;
}
