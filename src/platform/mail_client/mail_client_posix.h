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
/// Only xdg-email's exit status 0 counts as taken. xdg-email returns once the mail program has the
/// message, but with some programs (Thunderbird when it was not running yet, a program that
/// xdg-open starts) only when that program closes: a helper still running at `answerBound` may be
/// showing the message or may be about to fail, and nothing tells the two apart. It is left
/// running, and the call fails as unanswered: the caller's fallback (the file attached by hand)
/// is then in place however the helper ends, so a mail program that fails late is never reported
/// as having taken the message, and one that took it late costs the user a needless message.
class PosixMailClient final : public MailClient {
 public:
  Status compose(const MailMessage& message, std::chrono::milliseconds answerBound) override;
};

}  // namespace profiler
