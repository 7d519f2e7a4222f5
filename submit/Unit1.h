#pragma once
// The score submitter's window and its whole job: read the best entry of the high-score
// table, checksum it and open the high-score page with name, points and checksum.
#include <cstdint>
#include <string>
#include <string_view>

#include "Form.h"

class TForm1 : public app::TForm {
public:
  TForm1();
  // Runs when the window is created: the submission.
  void FormCreate();
};

extern TForm1* Form1;

// Query-component encoding: every byte but the unreserved characters of RFC 3986
// (letters, digits, "-", ".", "_", "~") becomes "%XX" with upper-case hex digits.
std::string PercentEncode(std::string_view bytes);
// The submission address for a name (8-bit, as stored) and its points. The checksum is the
// MD5 of the raw bytes of name + "|" + points in decimal; name and points are
// percent-encoded in the query.
std::string SubmissionAddress(const std::string& host, std::string_view nick, std::int32_t points);

// Program start up to the message loop: initialises the application, sets its title and
// creates Form1 (which submits). SubmitMain adds the message loop and returns the program's
// exit status: 1 when the submission stopped at an error that was shown, else 0.
void SubmitStart(int argc, char** argv);
int SubmitMain(int argc, char** argv);
