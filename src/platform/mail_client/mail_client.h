#pragma once
// Handing a message to the user's own mail program, which shows it for the user to send.

#include <chrono>
#include <string>

#include "common/expected.h"

namespace profiler {

struct MailMessage {
  std::string to;       ///< one plain address, checked by the caller (isPlainMailAddress)
  std::string subject;  ///< UTF-8
  std::string body;     ///< UTF-8, lines broken with LF
  std::string attachmentPath;
};

class MailClient {
 public:
  virtual ~MailClient() = default;
  /// Opens a new message in the user's mail program with the file attached; nothing is ever sent
  /// from here, the user sends it there. Success: the mail program said it took the message
  /// within `answerBound`. A failure says why that cannot be said (NotFound: no mail program or
  /// helper; Denied, Failed: it refused or failed; Failed also when no answer came within the
  /// bound), in words fit for a message box.
  virtual Status compose(const MailMessage& message, std::chrono::milliseconds answerBound) = 0;
};

}  // namespace profiler
