#pragma once

#include <chrono>

#include "platform/mail_client/mail_client.h"

namespace profiler {

/// Composes through xdg-email (xdg-utils), started without a shell. xdg-email returns once the
/// mail program has the message, or, for some programs, only when the program closes: a helper
/// still running after `answerBound` is left running and counts as having taken the message.
/// xdg-email fails within a fraction of a second when no mail program is set up, and the window
/// waits through the bound, hence a short one.
class PosixMailClient final : public MailClient {
 public:
  explicit PosixMailClient(std::chrono::milliseconds answerBound = std::chrono::seconds(3))
      : answerBound_(answerBound) {}
  Status compose(const MailMessage& message) override;

 private:
  std::chrono::milliseconds answerBound_;
};

}  // namespace profiler
