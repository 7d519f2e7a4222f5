#pragma once
// Generators register themselves at static-initialisation time, so a new generator is a new
// source file and nothing else:
//
//   #include "Registry.h"
//   DATAGEN_GENERATOR(Sounds) {
//     out.Write("sound\\click1.wav", bytes);
//   }
//
// Each generator writes its own files through the Output it is handed and keeps its own
// random state (seeded from fixed numbers), so generators may run in any order, on any
// thread, and give the same bytes every time.
#include <functional>
#include <string>
#include <vector>

namespace datagen {

class Output;

using GeneratorFn = void (*)(Output& out);

struct Generator {
  std::string Name;
  GeneratorFn Run;
};

// Adds a generator; returns true so it can initialise a static. Names must be unique.
bool RegisterGenerator(const char* name, GeneratorFn fn);
// Every registered generator, sorted by name.
std::vector<Generator> Generators();

}  // namespace datagen

#define DATAGEN_GENERATOR(id)                                                             \
  static void DatagenGen_##id(::datagen::Output& out);                                    \
  [[maybe_unused]] static const bool DatagenReg_##id =                                    \
      ::datagen::RegisterGenerator(#id, &DatagenGen_##id);                                \
  static void DatagenGen_##id([[maybe_unused]] ::datagen::Output& out)
