/*
 * Collects generators that register themselves and hands out a copy sorted by name, so the list
 * does not depend on the order in which source files are initialised.
 */
#include "Registry.h"

#include <algorithm>
#include <stdexcept>

namespace datagen {
namespace {
std::vector<Generator>& Table() {
  // A function-local static is built on first use, so registrations made from other files' static
  // initialisers find it ready.
  static std::vector<Generator> table;
  return table;
}
}  // namespace

bool RegisterGenerator(const char* name, GeneratorFn fn) {
  for (const Generator& g : Table())
    if (g.Name == name) throw std::logic_error(std::string("generator registered twice: ") + name);
  Table().push_back({name, fn});
  return true;
}

std::vector<Generator> Generators() {
  std::vector<Generator> all = Table();
  std::sort(all.begin(), all.end(), [](const Generator& a, const Generator& b) { return a.Name < b.Name; });
  return all;
}

}  // namespace datagen
