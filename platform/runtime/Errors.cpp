/*
 * Turns errno values and reader failures into EInOutError and throws it. Common errno groups map
 * to the platform's named codes with fixed texts. The raising helpers attach the file and the
 * failing step before throwing.
 */
#include "Errors.h"

#include <cerrno>

namespace rt {

namespace {
// The codes the named errors carry (the platform's run-time error numbers).
constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kReadBeyondEnd = 100;
constexpr int kDiskFull = 101;
constexpr int kInvalidNumber = 106;
constexpr int kInvalidData = 13;
}  // namespace

// An errno value not listed here becomes both the ErrorCode and the number in the message text.
EInOutError MakeIOError(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
      return EInOutError(kFileNotFound, "File not found");
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
      return EInOutError(kAccessDenied, "File access denied");
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return EInOutError(kDiskFull, "Disk full");
    default:
      return EInOutError(errnoValue, "I/O error " + std::to_string(errnoValue));
  }
}

namespace {
// The error is taken by value so the freshly built one can be filled in; that copy, with FileName
// and Step set, is what gets thrown.
[[noreturn]] void Raise(EInOutError error, const std::string& file, const std::string& step) {
  error.FileName = file;
  error.Step = step;
  throw error;
}
}  // namespace

void RaiseIOError(int errnoValue, const std::string& file, const std::string& step) {
  Raise(MakeIOError(errnoValue), file, step);
}

void RaiseReadBeyondEnd(const std::string& file, const std::string& step) {
  Raise(EInOutError(kReadBeyondEnd, "Read beyond end of file"), file, step);
}

void RaiseInvalidNumber(const std::string& file, const std::string& step) {
  Raise(EInOutError(kInvalidNumber, "Invalid numeric format"), file, step);
}

// Unlike the other helpers, this one puts the file name into the message itself and leaves
// FileName and Step empty.
void RaiseInvalidData(const std::string& file) { throw EInOutError(kInvalidData, "Invalid data in " + file); }

}  // namespace rt
