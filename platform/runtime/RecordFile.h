#pragma once
// Fixed-size binary records stored one per file (configuration, profiles, high scores).
#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {

// Opens an existing regular file with `mode` (O_RDONLY or O_RDWR) and returns its descriptor,
// which the caller closes. Anything else in the file's place is refused before a byte is
// read, since a pipe would keep the reader waiting for good and a device might never end: a
// folder raises "I/O error 21" (as reading it would), a pipe, socket or device "File access
// denied". The errors carry the file's name and the step.
int OpenRegularFile(const std::string& nativePath, int mode);

// Opens an existing file for reading and writing (as the stores do: a read-only file is
// "File access denied") and reads its first `size` bytes into `buffer`. A file shorter than
// `size` copies what it has over the start of `buffer`, then raises "Read beyond end of file".
void ReadRecordFile(const std::string& nativePath, void* buffer, std::size_t size);

// Reads the first `size` bytes of a data file of the installation (a map record), opened for
// reading only, since such files may lie where the game cannot write. Longer files are read
// only that far; a shorter one copies what it has, then raises "Read beyond end of file".
void ReadDataRecord(const std::string& nativePath, void* buffer, std::size_t size);

// Writes `size` bytes as the whole new content of the file. The bytes go to a temporary
// file in the same folder, which is flushed and renamed over the old file; on any failure
// the temporary file is removed, the old file stays whole, and EInOutError is raised.
void WriteRecordFile(const std::string& nativePath, const void* buffer, std::size_t size);

// The same safe replacement for a small text file (the content is written as given).
void WriteTextFile(const std::string& nativePath, const std::string& content);

}  // namespace rt
