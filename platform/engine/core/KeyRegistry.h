#pragma once
// Objects kept under text keys and looked up by key, giving an index.
// Rules: indexes start at 1 and are never reused; a key that was never added looks up as 0,
// and 0 means "none"; adding under an existing key replaces what the key names and keeps
// its index, so indexes the game already holds stay valid.
#include <map>
#include <string>
#include <unordered_map>

namespace tvcore {

template <class T>
class KeyRegistry {
public:
  struct Entry {
    std::string key;
    T value;
  };

  // Adds `value` under `key` (or replaces the key's value); returns the key's index.
  int Put(const std::string& key, T value) {
    auto it = byKey_.find(key);
    if (it != byKey_.end()) {
      byIndex_[it->second].value = std::move(value);
      return it->second;
    }
    int index = next_++;
    byKey_.emplace(key, index);
    byIndex_.emplace(index, Entry{key, std::move(value)});
    return index;
  }
  // The key's index, 0 for a key that is not held.
  int Find(const std::string& key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? 0 : it->second;
  }
  T* Get(int index) {
    auto it = byIndex_.find(index);
    return it == byIndex_.end() ? nullptr : &it->second.value;
  }
  const T* Get(int index) const {
    auto it = byIndex_.find(index);
    return it == byIndex_.end() ? nullptr : &it->second.value;
  }
  // The key of an index, "" when the index is not held.
  std::string KeyOf(int index) const {
    auto it = byIndex_.find(index);
    return it == byIndex_.end() ? std::string() : it->second.key;
  }
  // Removes the index and its key; false when it was not held (0 is never held).
  bool Remove(int index) {
    auto it = byIndex_.find(index);
    if (it == byIndex_.end()) return false;
    byKey_.erase(it->second.key);
    byIndex_.erase(it);
    return true;
  }
  void Clear() {
    byKey_.clear();
    byIndex_.clear();
  }
  std::size_t Size() const { return byIndex_.size(); }
  const std::map<int, Entry>& Entries() const { return byIndex_; }

private:
  std::unordered_map<std::string, int> byKey_;
  std::map<int, Entry> byIndex_;
  int next_ = 1;
};

}  // namespace tvcore
