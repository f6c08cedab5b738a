#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/mail_client/mail_client.h"

namespace profiler {

/// Words for a Simple MAPI result code ("MAPI_E_FAILURE (2)").
std::string mapiResultName(std::uint32_t code);

/// Composes through Simple MAPI (MAPISendMail of MAPI32.DLL, which passes the call on to the
/// default mail client), with the client's own window shown first (MAPI_DIALOG). MAPISendMail
/// answers when the user is done with that window, and its answer is the client's own: no bound
/// applies to it.
class Win32MailClient final : public MailClient {
 public:
  Status compose(const MailMessage& message, std::chrono::milliseconds answerBound) override;
};

}  // namespace profiler
