// VariantManifest.cpp -- reads a kind's variant manifest, expands it into build steps and checks them.
#include "tools/shadertokens/VariantManifest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/shadertokens/ShaderTokens.h"

namespace {

constexpr int kPaths = 5;

struct Assign_t {
  std::string var;
  std::vector<int> values;
};

struct Node_t {
  enum Type_e { SETTING, FOR, NEW, COPY } eType = SETTING;
  int iLine = 0;
  std::vector<std::string> words;            // SETTING: the line's words
  Assign_t loop;                             // FOR
  std::vector<Node_t> body;                  // FOR
  std::vector<Assign_t> assigns;             // NEW, COPY: the combinations
  std::vector<std::vector<Assign_t>> alsos;  // NEW
  std::vector<Assign_t> from;                // COPY
};

struct Block_t {
  int iTable = 0;
  std::vector<int> paths;
  bool bAlways = false;
  int iLine = 0;
  std::vector<Node_t> body;
};

struct Context_t {
  int iPath = 0;
  std::map<std::string, int> vars;
  std::string model, source, label, name;
  std::vector<std::string> defines;
};

class Reader_c {
 public:
  Reader_c(const std::string& path, VariantManifest_t* manifest, std::string* error)
      : m_Path(path), m_pManifest(manifest), m_pError(error) {
    size_t slash = path.find_last_of('/');
    m_Folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  }

  bool Run() {
    std::ifstream in(m_Path, std::ios::binary);
    if (!in) return Fail(0, "cannot be read");
    std::string line;
    int number = 0;
    std::vector<std::pair<int, std::vector<std::string>>> lines;
    while (std::getline(in, line)) {
      ++number;
      size_t hash = line.find('#');
      if (hash != std::string::npos) line.erase(hash);
      std::istringstream words(line);
      std::vector<std::string> fields;
      std::string word;
      while (words >> word) fields.push_back(word);
      if (!fields.empty()) lines.emplace_back(number, fields);
    }
    size_t at = 0;
    bool haveKind = false;
    while (at < lines.size()) {
      const auto& [lineNumber, words] = lines[at];
      if (words[0] == "kind") {
        if (words.size() != 4 || !Number(words[1], &m_pManifest->iKind))
          return Fail(lineNumber, "a kind needs a number, a name and a class name");
        m_pManifest->name = words[2];
        m_pManifest->className = words[3];
        if (!Identifier(words[3]))
          return Fail(lineNumber, "the class name \"" + words[3] + "\" is no identifier");
        haveKind = true;
        ++at;
      } else if (words[0] == "table") {
        if (!ReadTable(lineNumber, words)) return false;
        ++at;
      } else if (words[0] == "region") {
        Block_t block;
        if (!ReadRegionHead(lineNumber, words, &block)) return false;
        ++at;
        if (!ReadBody(lines, &at, &block.body, block.iTable, block.iLine)) return false;
        m_Blocks.push_back(std::move(block));
      } else {
        return Fail(lineNumber, "unknown statement \"" + words[0] + "\"");
      }
    }
    if (!haveKind) return Fail(0, "no kind line");
    for (int t = 0; t < 2; ++t)
      if (!m_pManifest->tables[t].bPresent) return Fail(0, t == 0 ? "no vertex table" : "no pixel table");
    for (size_t b = 0; b < m_Blocks.size(); ++b) {
      const Block_t& block = m_Blocks[b];
      for (int path : block.paths) {
        VariantRegion_t region;
        region.iTable = block.iTable;
        region.iPath = path;
        region.bAlways = block.bAlways;
        region.iFirstStep = static_cast<int>(m_pManifest->steps[block.iTable].size());
        m_iBlock = static_cast<int>(b);
        m_PathsBuilt.clear();
        Context_t context;
        context.iPath = path;
        if (!Execute(block.body, &context)) return false;
        region.iStepCount = static_cast<int>(m_pManifest->steps[block.iTable].size()) - region.iFirstStep;
        m_pManifest->regions.push_back(region);
      }
    }
    return Simulate();
  }

 private:
  bool Fail(int line, const std::string& message) {
    *m_pError = m_Path + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message;
    return false;
  }

  static bool Number(const std::string& text, int* value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    *value = std::stoi(text);
    return true;
  }

  static bool Identifier(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
  }

  // "3", "0-2", "0,5", "0-2,5".
  static bool Range(const std::string& text, std::vector<int>* values) {
    values->clear();
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
      size_t dash = part.find('-');
      int first = 0, last = 0;
      if (dash == std::string::npos) {
        if (!Number(part, &first)) return false;
        last = first;
      } else if (!Number(part.substr(0, dash), &first) || !Number(part.substr(dash + 1), &last) ||
                 last < first) {
        return false;
      }
      for (int v = first; v <= last; ++v) values->push_back(v);
    }
    return !values->empty();
  }

  bool ReadTable(int line, const std::vector<std::string>& words) {
    int table = -1;
    if (words.size() >= 2)
      table = words[1] == "vertex" ? VARIANT_VERTEX : words[1] == "pixel" ? VARIANT_PIXEL : -1;
    if (table < 0) return Fail(line, "a table is vertex or pixel");
    VariantTable_t& t = m_pManifest->tables[table];
    if (t.bPresent) return Fail(line, "the " + words[1] + " table is given twice");
    if (words.size() < 5 || !Number(words[2], &t.iEntries) || words[3] != "path" ||
        !Number(words[4], &t.iPathStride))
      return Fail(line, "a table needs its entries and \"path\" with the path stride");
    size_t at = 5;
    if (at < words.size() && words[at] == "pass") {
      if (at + 1 >= words.size() || !Number(words[at + 1], &t.iPassStride) || t.iPassStride == 0)
        return Fail(line, "\"pass\" needs a stride");
      at += 2;
    }
    int bits = 0;
    for (; at < words.size(); ++at) {
      const std::string& w = words[at];
      size_t equals = w.find('=');
      size_t colon = w.find(':');
      VariantField_t field;
      field.name = w.substr(0, equals);
      bool ok = equals != std::string::npos && Identifier(field.name) && field.name != "pass" &&
                field.name != "path";
      if (ok) {
        std::string bit =
            w.substr(equals + 1, colon == std::string::npos ? std::string::npos : colon - equals - 1);
        ok = Number(bit, &field.iKeyBit) && field.iKeyBit < 32;
        if (ok && colon != std::string::npos) ok = Number(w.substr(colon + 1), &field.iWidth);
        ok = ok && field.iWidth >= 1 && field.iKeyBit + field.iWidth <= 32;
      }
      if (!ok) return Fail(line, "\"" + w + "\" is no field NAME=BIT[:WIDTH]");
      for (const VariantField_t& other : t.fields)
        if (other.name == field.name) return Fail(line, "the field \"" + field.name + "\" is given twice");
      bits += field.iWidth;
      t.fields.push_back(field);
    }
    const int span = 1 << bits;
    const int inner = t.iPassStride ? t.iPassStride : t.iPathStride;
    if (t.iPathStride <= 0 || span > inner || (t.iPassStride && t.iPassStride > t.iPathStride) ||
        t.iEntries != kPaths * t.iPathStride)
      return Fail(line, "the table's fields, strides and entries do not fit together");
    t.bPresent = true;
    return true;
  }

  bool ReadRegionHead(int line, const std::vector<std::string>& words, Block_t* block) {
    block->iLine = line;
    if (words.size() != 4) return Fail(line, "a region needs its table, its paths and always or active");
    block->iTable = words[1] == "vertex" ? VARIANT_VERTEX : words[1] == "pixel" ? VARIANT_PIXEL : -1;
    if (block->iTable < 0) return Fail(line, "a region is of the vertex or the pixel table");
    if (!m_pManifest->tables[block->iTable].bPresent)
      return Fail(line, "the region's table is not given yet");
    if (!Range(words[2], &block->paths)) return Fail(line, "bad paths \"" + words[2] + "\"");
    for (int p : block->paths)
      if (p >= kPaths) return Fail(line, "there is no path " + std::to_string(p));
    if (words[3] != "always" && words[3] != "active") return Fail(line, "a region is built always or active");
    block->bAlways = words[3] == "always";
    return true;
  }

  bool IsVariable(int table, const std::string& name) const {
    if (name == "pass") return m_pManifest->tables[table].iPassStride > 0;
    for (const VariantField_t& f : m_pManifest->tables[table].fields)
      if (f.name == name) return true;
    return false;
  }

  bool Assignment(int line, int table, const std::string& word, bool allowPath, bool single, Assign_t* a) {
    size_t equals = word.find('=');
    if (equals == std::string::npos) return Fail(line, "\"" + word + "\" is no VAR=RANGE");
    a->var = word.substr(0, equals);
    if (!(allowPath && a->var == "path") && !IsVariable(table, a->var))
      return Fail(line, "\"" + a->var + "\" is no variable of the table");
    if (!Range(word.substr(equals + 1), &a->values) || (single && a->values.size() != 1))
      return Fail(line, "bad value in \"" + word + "\"");
    return true;
  }

  using Lines_t = std::vector<std::pair<int, std::vector<std::string>>>;

  bool ReadBody(const Lines_t& lines, size_t* at, std::vector<Node_t>* body, int table, int openLine) {
    while (*at < lines.size()) {
      const auto& [line, words] = lines[*at];
      ++*at;
      const std::string& w = words[0];
      Node_t node;
      node.iLine = line;
      if (w == "end") return true;
      if (w == "model" || w == "source" || w == "label" || w == "name") {
        if (words.size() != 2) return Fail(line, "\"" + w + "\" takes one value");
        if (w == "model" && !ShaderModelFind(words[1]))
          return Fail(line, "unknown shader model \"" + words[1] + "\"");
        if (w == "label" && table != VARIANT_VERTEX)
          return Fail(line, "pixel shaders have no label; use name");
        node.words = words;
      } else if (w == "defines") {
        node.words = words;
      } else if (w == "for") {
        node.eType = Node_t::FOR;
        if (words.size() != 3) return Fail(line, "\"for\" needs a variable and a range");
        if (!Assignment(line, table, words[1] + "=" + words[2], false, false, &node.loop)) return false;
        if (!ReadBody(lines, at, &node.body, table, line)) return false;
      } else if (w == "new") {
        node.eType = Node_t::NEW;
        std::vector<Assign_t>* target = &node.assigns;
        for (size_t i = 1; i < words.size(); ++i) {
          if (words[i] == "also") {
            node.alsos.emplace_back();
            target = &node.alsos.back();
            continue;
          }
          Assign_t a;
          if (!Assignment(line, table, words[i], target != &node.assigns, false, &a)) return false;
          target->push_back(a);
        }
        for (const auto& also : node.alsos)
          if (also.empty()) return Fail(line, "\"also\" needs at least one VAR=VALUE");
      } else if (w == "copy") {
        node.eType = Node_t::COPY;
        size_t i = 1;
        for (; i < words.size() && words[i] != "from"; ++i) {
          Assign_t a;
          if (!Assignment(line, table, words[i], false, false, &a)) return false;
          node.assigns.push_back(a);
        }
        if (i == words.size() || i + 1 == words.size())
          return Fail(line, "\"copy\" needs \"from\" and VAR=VALUE");
        for (++i; i < words.size(); ++i) {
          Assign_t a;
          if (!Assignment(line, table, words[i], true, true, &a)) return false;
          node.from.push_back(a);
        }
      } else {
        return Fail(line, "unknown statement \"" + w + "\"");
      }
      body->push_back(std::move(node));
    }
    return Fail(openLine, "no \"end\" for this block");
  }

  // {var} replaced by values; false for an unknown or unset variable.
  bool Expand(int line, const std::string& text, const Context_t& context, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '{') {
        *out += text[i];
        continue;
      }
      size_t close = text.find('}', i);
      if (close == std::string::npos) return Fail(line, "no '}' in \"" + text + "\"");
      std::string var = text.substr(i + 1, close - i - 1);
      if (var == "path") {
        *out += std::to_string(context.iPath);
      } else {
        auto found = context.vars.find(var);
        if (found == context.vars.end()) return Fail(line, "\"{" + var + "}\" has no value here");
        *out += std::to_string(found->second);
      }
      i = close;
    }
    return true;
  }

  // The entry of the context's values on `path`; fails when a variable of the table is unset.
  bool Entry(int line, int table, const Context_t& context, int path, int* entry) {
    const VariantTable_t& t = m_pManifest->tables[table];
    std::vector<int> values;
    for (const VariantField_t& f : t.fields) {
      auto found = context.vars.find(f.name);
      if (found == context.vars.end()) return Fail(line, "the field \"" + f.name + "\" has no value here");
      values.push_back(found->second);
    }
    int pass = 0;
    if (t.iPassStride) {
      auto found = context.vars.find("pass");
      if (found == context.vars.end()) return Fail(line, "the pass has no value here");
      pass = found->second;
    }
    *entry = VariantEntryIndex(t, path, pass, values);
    if (*entry < 0) return Fail(line, "the values do not fit the table");
    return true;
  }

  // Runs `each` for every combination of the assignments, the leftmost outermost.
  template <typename F>
  bool Combinations(const std::vector<Assign_t>& assigns, size_t i, Context_t* context, F each) {
    if (i == assigns.size()) return each();
    const Assign_t& a = assigns[i];
    auto saved = context->vars;
    for (int v : a.values) {
      context->vars[a.var] = v;
      if (!Combinations(assigns, i + 1, context, each)) return false;
    }
    context->vars = saved;
    return true;
  }

  // The context with single-value overrides; "path" changes the path.
  Context_t Override(const Context_t& context, const std::vector<Assign_t>& overrides, size_t pick) const {
    Context_t c = context;
    for (const Assign_t& a : overrides) {
      int v = a.values[a.values.size() == 1 ? 0 : pick];
      if (a.var == "path")
        c.iPath = v;
      else
        c.vars[a.var] = v;
    }
    return c;
  }

  bool Execute(const std::vector<Node_t>& body, Context_t* context) {
    const Block_t& block = m_Blocks[m_iBlock];
    const int table = block.iTable;
    for (const Node_t& node : body) {
      switch (node.eType) {
        case Node_t::SETTING: {
          const std::string& key = node.words[0];
          if (key == "model") context->model = node.words[1];
          if (key == "source") context->source = node.words[1];
          if (key == "label") context->label = node.words[1];
          if (key == "name") context->name = node.words[1];
          if (key == "defines") context->defines.assign(node.words.begin() + 1, node.words.end());
          break;
        }
        case Node_t::FOR: {
          auto saved = context->vars;
          for (int v : node.loop.values) {
            context->vars[node.loop.var] = v;
            if (!Execute(node.body, context)) return false;
          }
          context->vars = saved;
          break;
        }
        case Node_t::NEW: {
          bool ok = Combinations(node.assigns, 0, context, [&]() {
            int entry = 0;
            if (!Entry(node.iLine, table, *context, context->iPath, &entry)) return false;
            int program = 0;
            if (!MakeProgram(node.iLine, table, *context, &program)) return false;
            m_pManifest->steps[table].push_back({entry, program, -1});
            for (const auto& also : node.alsos) {
              // An also with ranges stores the program at each value of them, in order.
              size_t count = 1;
              for (const Assign_t& a : also) count = std::max(count, a.values.size());
              for (const Assign_t& a : also)
                if (a.values.size() != 1 && a.values.size() != count)
                  return Fail(node.iLine, "the ranges of one \"also\" differ in length");
              for (size_t pick = 0; pick < count; ++pick) {
                Context_t other = Override(*context, also, pick);
                if (other.iPath != context->iPath && !block.bAlways)
                  return Fail(node.iLine, "a region built only when active stores on its own path only");
                int otherEntry = 0;
                if (!Entry(node.iLine, table, other, other.iPath, &otherEntry)) return false;
                m_pManifest->steps[table].push_back({otherEntry, -1, entry});
              }
            }
            return true;
          });
          if (!ok) return false;
          break;
        }
        case Node_t::COPY: {
          bool ok = Combinations(node.assigns, 0, context, [&]() {
            int entry = 0, source = 0;
            if (!Entry(node.iLine, table, *context, context->iPath, &entry)) return false;
            Context_t from = Override(*context, node.from, 0);
            if (!Entry(node.iLine, table, from, from.iPath, &source)) return false;
            m_pManifest->steps[table].push_back({entry, -1, source});
            return true;
          });
          if (!ok) return false;
          break;
        }
      }
    }
    return true;
  }

  bool MakeProgram(int line, int table, const Context_t& context, int* index) {
    if (context.model.empty() || context.source.empty())
      return Fail(line, "a new program needs a model and a source");
    const ShaderModel_t* model = ShaderModelFind(context.model);
    if (model->bPixel != (table == VARIANT_PIXEL))
      return Fail(line, "the model " + context.model + " does not fit the table");
    VariantProgram_t program;
    program.model = context.model;
    program.path = m_Folder + context.source;
    program.iRegionGroup = m_iBlock;
    const std::string& nameTemplate = table == VARIANT_VERTEX ? context.label : context.name;
    if (nameTemplate.empty())
      return Fail(line, table == VARIANT_VERTEX ? "no label is set" : "no name is set");
    if (!Expand(line, nameTemplate, context, &program.array)) return false;
    if (!Identifier(program.array)) return Fail(line, "\"" + program.array + "\" is no C identifier");
    if (table == VARIANT_VERTEX) program.label = program.array;
    for (const std::string& d : context.defines) {
      std::string expanded;
      if (!Expand(line, d, context, &expanded)) return false;
      program.defines.push_back(expanded);
    }
    std::vector<VariantProgram_t>& programs = m_pManifest->programs[table];
    for (int t = 0; t < 2; ++t) {
      const std::vector<VariantProgram_t>& list = m_pManifest->programs[t];
      for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].array != program.array) continue;
        const bool same = t == table && list[i].iRegionGroup == m_iBlock && list[i].model == program.model &&
                          list[i].path == program.path && list[i].defines == program.defines;
        const auto key = std::make_pair(t, static_cast<int>(i));
        if (!same || m_PathsBuilt.count(key))
          return Fail(line, "the program name \"" + program.array + "\" is used twice");
        m_PathsBuilt[key] = true;
        *index = static_cast<int>(i);
        return true;
      }
    }
    programs.push_back(program);
    *index = static_cast<int>(programs.size()) - 1;
    m_PathsBuilt[std::make_pair(table, *index)] = true;
    return true;
  }

  // The builder for each shading path: no entry is filled twice and every copy finds its source.
  bool Simulate() {
    for (int active = 0; active < kPaths; ++active) {
      std::vector<char> filled[2];
      for (int t = 0; t < 2; ++t) filled[t].assign(m_pManifest->tables[t].iEntries, 0);
      for (const VariantRegion_t& r : m_pManifest->regions) {
        if (!r.bAlways && r.iPath != active) continue;
        for (int s = r.iFirstStep; s < r.iFirstStep + r.iStepCount; ++s) {
          const VariantStep_t& step = m_pManifest->steps[r.iTable][s];
          const char* table = r.iTable == VARIANT_VERTEX ? "vertex" : "pixel";
          if (filled[r.iTable][step.iEntry])
            return Fail(0, std::string("on path ") + std::to_string(active) + " the " + table + " entry " +
                               std::to_string(step.iEntry) + " is filled twice");
          if (step.iProgram < 0 && !filled[r.iTable][step.iSource])
            return Fail(0, std::string("on path ") + std::to_string(active) + " the " + table + " entry " +
                               std::to_string(step.iEntry) + " copies the empty entry " +
                               std::to_string(step.iSource));
          filled[r.iTable][step.iEntry] = 1;
        }
      }
    }
    return true;
  }

  std::string m_Path, m_Folder;
  VariantManifest_t* m_pManifest;
  std::string* m_pError;
  std::vector<Block_t> m_Blocks;
  int m_iBlock = 0;
  std::map<std::pair<int, int>, bool> m_PathsBuilt;  // programs made in the current region's path run
};

std::string Words(const std::vector<uint32_t>& tokens) {
  std::string out;
  char word[16];
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::snprintf(word, sizeof(word), "0x%08Xu,", tokens[i]);
    out += (i % 8 == 0) ? "\n    " : " ";
    out += word;
  }
  return out;
}

}  // namespace

bool VariantManifestRead(const std::string& path, VariantManifest_t* manifest, std::string* error) {
  *manifest = VariantManifest_t();
  return Reader_c(path, manifest, error).Run();
}

int VariantEntryIndex(const VariantTable_t& table, int path, int pass, const std::vector<int>& values) {
  if (values.size() != table.fields.size() || path < 0 || path >= kPaths || pass < 0) return -1;
  int index = 0, bit = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const int width = table.fields[i].iWidth;
    if (values[i] < 0 || values[i] >= (1 << width)) return -1;
    index |= values[i] << bit;
    bit += width;
  }
  if (table.iPassStride) {
    if ((pass + 1) * table.iPassStride > table.iPathStride) return -1;
    index += pass * table.iPassStride;
  } else if (pass != 0) {
    return -1;
  }
  index += path * table.iPathStride;
  return index < table.iEntries ? index : -1;
}

std::string VariantPlanHeader(const VariantManifest_t& manifest, const std::string& name) {
  std::string out = "// " + name + ".h -- the shader variants of the material kind \"" + manifest.name +
                    "\"; generated, do not edit.\n";
  out += "#pragma once\n#include \"shadervariants/FXVariantPlan.h\"\n\n";
  out += "extern const FXVariantPlan_t g_FXVariants_" + manifest.className + ";\n";
  return out;
}

std::string VariantPlanSource(const VariantManifest_t& manifest, const std::string& include,
                              const std::vector<ShaderTokenArray_t>& arrays) {
  const std::string kind = manifest.className;
  std::string out = "// " + kind + " variants -- the shader variants of the material kind \"" +
                    manifest.name + "\"; generated, do not edit.\n";
  out += "#include \"" + include + "\"\n\nnamespace {\n";
  for (const ShaderTokenArray_t& array : arrays) {
    out += "\nconst uint32_t " + array.label + "[] = {" + Words(array.tokens) + "\n};\n";
  }
  size_t next = 0;
  const char* const tableNames[2] = {"Vertex", "Pixel"};
  for (int t = 0; t < 2; ++t) {
    out += "\nconst FXVariantProgram_t k" + std::string(tableNames[t]) + "Programs[] = {\n";
    for (const VariantProgram_t& p : manifest.programs[t]) {
      const ShaderTokenArray_t& array = arrays[next++];
      out += "    {" + array.label + ", " + std::to_string(array.tokens.size()) + ", " +
             (p.label.empty() ? std::string("nullptr") : "\"" + p.label + "\"") + "},\n";
    }
    if (manifest.programs[t].empty()) out += "    {nullptr, 0, nullptr},\n";
    out += "};\n";
    out += "\nconst FXVariantStep_t k" + std::string(tableNames[t]) + "Steps[] = {";
    const std::vector<VariantStep_t>& steps = manifest.steps[t];
    for (size_t i = 0; i < steps.size(); ++i) {
      out += (i % 6 == 0) ? "\n    " : " ";
      out += '{';
      out += std::to_string(steps[i].iEntry);
      out += ", ";
      out += std::to_string(steps[i].iProgram);
      out += ", ";
      out += std::to_string(steps[i].iSource);
      out += "},";
    }
    if (steps.empty()) out += "\n    {0, -1, -1},";
    out += "\n};\n";
  }
  out += "\nconst FXVariantRegion_t kRegions[] = {\n";
  for (const VariantRegion_t& r : manifest.regions) {
    out += "    {" + std::to_string(r.iTable) + ", " + std::to_string(r.iPath) + ", " +
           (r.bAlways ? "1" : "0") + ", " + std::to_string(r.iFirstStep) + ", " +
           std::to_string(r.iStepCount) + "},\n";
  }
  out += "};\n\n}  // namespace\n\n";
  out += "const FXVariantPlan_t g_FXVariants_" + kind + " = {\n";
  out += "    \"" + manifest.name + "\",\n    " + std::to_string(manifest.iKind) + ",\n    {\n";
  for (int t = 0; t < 2; ++t) {
    const VariantTable_t& table = manifest.tables[t];
    out += "        {" + std::to_string(table.iEntries) + ", " + std::to_string(table.iPathStride) + ", " +
           std::to_string(table.iPassStride) + ", " + std::to_string(table.fields.size()) + ", {";
    for (size_t i = 0; i < table.fields.size(); ++i)
      out += (i ? ", " : "") + std::string("{") + std::to_string(table.fields[i].iKeyBit) + ", " +
             std::to_string(table.fields[i].iWidth) + "}";
    out += "}},\n";
  }
  out += "    },\n";
  out += "    {kVertexPrograms, kPixelPrograms},\n";
  out += "    {" + std::to_string(manifest.programs[0].size()) + ", " +
         std::to_string(manifest.programs[1].size()) + "},\n";
  out += "    {kVertexSteps, kPixelSteps},\n";
  out += "    {" + std::to_string(manifest.steps[0].size()) + ", " +
         std::to_string(manifest.steps[1].size()) + "},\n";
  out += "    kRegions,\n    " + std::to_string(manifest.regions.size()) + ",\n};\n";
  return out;
}
