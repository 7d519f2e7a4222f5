// datagen <output folder> [--only NAME[,NAME...]] [--jobs N] [--list]
// Writes the game's data set into the output folder (normally the program folder).
// Generators run on a few threads; each is deterministic on its own, so the bytes do not
// depend on the order or the number of threads. --list prints every file written.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Output.h"
#include "Registry.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: datagen <output folder> [--only NAME[,NAME...]] [--jobs N] [--list]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir;
  std::set<std::string> only;
  // hardware_concurrency may return 0, so the clamp keeps the default between one and four
  // threads.
  unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option without its value falls through to the last branch and prints usage. --only takes
    // comma-separated names and may be repeated.
    if (a == "--only" && i + 1 < argc) {
      std::stringstream ss(argv[++i]);
      std::string name;
      while (std::getline(ss, name, ',')) only.insert(name);
    } else if (a == "--jobs" && i + 1 < argc) {
      // A non-numeric or non-positive value becomes one thread.
      jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else if (a == "--list") {
      list = true;
    } else if (!a.empty() && a[0] != '-' && outDir.empty()) {
      outDir = a;
    } else {
      return Usage();
    }
  }
  if (outDir.empty()) return Usage();

  std::vector<datagen::Generator> todo;
  for (const datagen::Generator& g : datagen::Generators())
    if (only.empty() || only.count(g.Name)) todo.push_back(g);
  // Every name given to --only must match a generator, so a misspelt name stops the run before any
  // file is written.
  for (const std::string& name : only)
    if (std::none_of(todo.begin(), todo.end(), [&](const datagen::Generator& g) { return g.Name == name; })) {
      std::fprintf(stderr, "datagen: no generator named %s\n", name.c_str());
      return 2;
    }

  auto start = std::chrono::steady_clock::now();
  datagen::Output out(outDir);
  std::atomic<std::size_t> next{0};
  std::mutex errMutex;
  std::vector<std::string> errors;
  auto worker = [&] {
    // Each thread claims the next index from the shared atomic counter, so each generator runs
    // exactly once. Threads stop when the list runs out.
    for (std::size_t i; (i = next++) < todo.size();) {
      try {
        // A throwing generator is recorded and the others keep running. Files it already wrote
        // stay on disk and in the written list.
        todo[i].Run(out);
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(errMutex);
        errors.push_back(todo[i].Name + ": " + e.what());
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // Sorting gives the same error report whatever order the threads finished in.
  std::sort(errors.begin(), errors.end());
  for (const std::string& e : errors) std::fprintf(stderr, "datagen: %s\n", e.c_str());
  std::vector<std::string> files = out.Written();
  if (list)
    for (const std::string& f : files) std::printf("%s\n", f.c_str());
  std::fprintf(stderr, "datagen: %zu generators, %zu files, %.1f MB in %.1f s\n", todo.size(), files.size(),
               static_cast<double>(out.BytesWritten()) / 1e6, seconds);
  // The exit code is 2 for usage errors, 1 if any generator threw and 0 otherwise.
  return errors.empty() ? 0 : 1;
}
