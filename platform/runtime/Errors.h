#pragma once
// Error types shared by the whole system. Every failure is an exception; one global
// handler in each program shows it. All derive from std::runtime_error so that what()
// is the message shown to the user.
#include <stdexcept>
#include <string>

namespace rt {

// The platform's input/output error. Message texts are fixed:
// "File not found", "Read beyond end of file", "File access denied", "Disk full",
// "I/O error %d" (the system's error code). ErrorCode is the platform's run-time error
// number for the named texts (2, 5, 100, 101; 106 "Invalid numeric format") and the errno
// value for "I/O error %d".
class EInOutError : public std::runtime_error {
public:
  EInOutError(int errorCode, const std::string& message)
      : std::runtime_error(message), ErrorCode(errorCode) {}
  int ErrorCode;
  // Where the error arose, when the reader knows it: the file's native path and the step that
  // failed ("opening it", "reading a whole number from line 20", ...). The message keeps its
  // fixed text; these go to the game's log, so that the broken file can be told.
  std::string FileName;
  std::string Step;
};

// Raises EInOutError for an errno value: ENOENT/ENOTDIR -> "File not found",
// EACCES/EPERM/EROFS/EBUSY -> "File access denied", ENOSPC/EDQUOT/EFBIG -> "Disk full",
// anything else -> "I/O error <code>". The raising functions take the file and the step where
// the caller knows them.
[[noreturn]] void RaiseIOError(int errnoValue, const std::string& file = {}, const std::string& step = {});
// The "Read beyond end of file" error (a file shorter than the record asked for).
[[noreturn]] void RaiseReadBeyondEnd(const std::string& file = {}, const std::string& step = {});
// The "Invalid numeric format" error (code 106): a number line of a text data file that
// holds no decimal integer, or one outside the 32-bit range.
[[noreturn]] void RaiseInvalidNumber(const std::string& file = {}, const std::string& step = {});
// The error of a data file whose content does not fit what reads it: a count beyond the table
// it fills, an index outside the entries it names. "Invalid data in " + the file's name as the
// reader names it (e.g. "models\desert\map.dat"), code 13.
[[noreturn]] void RaiseInvalidData(const std::string& file);
// The error RaiseIOError would raise, without raising it.
EInOutError MakeIOError(int errnoValue);

}  // namespace rt
