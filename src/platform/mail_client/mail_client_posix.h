#pragma once

#include <chrono>

#include "platform/mail_client/mail_client.h"

namespace profiler {

/// Composes through xdg-email (xdg-utils), started without a shell and given one argument: a
/// mailto: URI in which every text is already percent-encoded. xdg-email is a shell script that
/// puts what it encodes itself through `echo` (which reads backslashes: "\c" ends the text) and,
/// for Thunderbird, decodes values into a -compose string whose quotes and commas are syntax.
/// Handed ready-encoded, no typed character reaches either.
///
/// xdg-email returns once the mail program has the message, or, for some programs, only when the
/// program closes: a helper still running after `answerBound` is left running and counts as
/// having taken the message. xdg-email fails within a fraction of a second when no mail program is
/// set up, and the window waits through the bound, hence a short one.
class PosixMailClient final : public MailClient {
 public:
  explicit PosixMailClient(std::chrono::milliseconds answerBound = std::chrono::seconds(3))
      : answerBound_(answerBound) {}
  Status compose(const MailMessage& message) override;

 private:
  std::chrono::milliseconds answerBound_;
};

}  // namespace profiler
