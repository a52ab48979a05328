// VariantTestSupport.h -- the kinds' build plans as the tests see them: every plan of the program
// and a dry run of a builder, which tells which shader object each table entry would hold.
#pragma once
#include <string>
#include <vector>

#include "shadervariants/FXVariantPlan.h"

namespace test {

// Every kind's plan, in kind order.
const std::vector<const FXVariantPlan_t*>& VariantPlans();

// What a builder leaves when it runs for one shading path: per table, for each entry the shader
// object it holds (-1: empty); per object its program and the number of entries holding it; the
// vertex labels in creation order.
struct VariantBuild_t {
  struct Object_t {
    int iProgram;
    int iReferences;
  };
  std::vector<int> entries[2];
  std::vector<Object_t> objects[2];
  std::vector<std::string> labels;

  int Object(int table, int entry) const { return entries[table][entry]; }
  // The program of an entry, -1 when it is empty.
  int Program(int table, int entry) const {
    int object = entries[table][entry];
    return object < 0 ? -1 : objects[table][object].iProgram;
  }
  int References(int table, int entry) const { return objects[table][entries[table][entry]].iReferences; }
  int Filled(int table, int firstEntry, int count) const;
};
VariantBuild_t VariantDryRun(const FXVariantPlan_t& plan, int path);

// The version token of a program.
uint32_t VariantVersion(const FXVariantPlan_t& plan, int table, int program);

}  // namespace test
