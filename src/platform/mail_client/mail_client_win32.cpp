#include "platform/mail_client/mail_client_win32.h"

#include <windows.h>
// windows.h first: mapi.h uses its types.
#include <mapi.h>

#include <optional>
#include <string>

#include "common/number_format.h"
#include "platform/win32/text.h"

namespace profiler {
namespace {

// The result codes of MAPISendMail (mapi.h), by name for the message and the --verbose log.
const char* mapiCodeName(std::uint32_t code) {
  switch (code) {
    case SUCCESS_SUCCESS:
      return "SUCCESS_SUCCESS";
    case MAPI_USER_ABORT:
      return "MAPI_USER_ABORT";
    case MAPI_E_FAILURE:
      return "MAPI_E_FAILURE";
    case MAPI_E_LOGON_FAILURE:
      return "MAPI_E_LOGON_FAILURE";
    case MAPI_E_DISK_FULL:
      return "MAPI_E_DISK_FULL";
    case MAPI_E_INSUFFICIENT_MEMORY:
      return "MAPI_E_INSUFFICIENT_MEMORY";
    case MAPI_E_ACCESS_DENIED:
      return "MAPI_E_ACCESS_DENIED";
    case MAPI_E_TOO_MANY_SESSIONS:
      return "MAPI_E_TOO_MANY_SESSIONS";
    case MAPI_E_TOO_MANY_FILES:
      return "MAPI_E_TOO_MANY_FILES";
    case MAPI_E_TOO_MANY_RECIPIENTS:
      return "MAPI_E_TOO_MANY_RECIPIENTS";
    case MAPI_E_ATTACHMENT_NOT_FOUND:
      return "MAPI_E_ATTACHMENT_NOT_FOUND";
    case MAPI_E_ATTACHMENT_OPEN_FAILURE:
      return "MAPI_E_ATTACHMENT_OPEN_FAILURE";
    case MAPI_E_ATTACHMENT_WRITE_FAILURE:
      return "MAPI_E_ATTACHMENT_WRITE_FAILURE";
    case MAPI_E_UNKNOWN_RECIPIENT:
      return "MAPI_E_UNKNOWN_RECIPIENT";
    case MAPI_E_BAD_RECIPTYPE:
      return "MAPI_E_BAD_RECIPTYPE";
    case MAPI_E_TEXT_TOO_LARGE:
      return "MAPI_E_TEXT_TOO_LARGE";
    case MAPI_E_INVALID_SESSION:
      return "MAPI_E_INVALID_SESSION";
    case MAPI_E_AMBIGUOUS_RECIPIENT:
      return "MAPI_E_AMBIGUOUS_RECIPIENT";
    case MAPI_E_INVALID_RECIPS:
      return "MAPI_E_INVALID_RECIPS";
    case MAPI_E_NOT_SUPPORTED:
      return "MAPI_E_NOT_SUPPORTED";
    default:
      return nullptr;
  }
}

// The file name part of a path, for the name the attachment carries in the message.
std::string fileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// MAPI32.DLL, freed when the call is done.
struct Library {
  HMODULE module = LoadLibraryW(L"MAPI32.DLL");
  Library() = default;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library() {
    if (module != nullptr) FreeLibrary(module);
  }
};

}  // namespace

std::string mapiResultName(std::uint32_t code) {
  const char* name = mapiCodeName(code);
  return std::string(name != nullptr ? name : "MAPI error") + " (" + decimal(std::uint64_t{code}) +
         ")";
}

Status Win32MailClient::compose(const MailMessage& message,
                                std::chrono::milliseconds /*answerBound*/) {
  // The path must name the file exactly in the "A" call; the texts may lose a letter.
  std::optional<std::string> path = win32::ansiNameFromUtf8(message.attachmentPath);
  std::optional<std::string> address = win32::ansiNameFromUtf8("SMTP:" + message.to);
  if (!path || !address) {
    return failure(ErrorKind::NotSupported,
                   "the report's path or the address has characters Simple MAPI cannot pass");
  }
  std::string fileName = fileNameOf(*path);
  std::string subject = win32::ansiFromUtf8Lossy(message.subject);
  // The note text breaks its lines with CR LF.
  std::string body;
  for (char c : win32::ansiFromUtf8Lossy(message.body)) {
    if (c == '\n') body.push_back('\r');
    body.push_back(c);
  }
  std::string name = win32::ansiFromUtf8Lossy(message.to);

  Library library;
  if (library.module == nullptr) {
    return failure(ErrorKind::NotFound,
                   "no e-mail program is set up for Simple MAPI (MAPI32.DLL "
                   "could not be loaded)");
  }
  auto send = reinterpret_cast<LPMAPISENDMAIL>(
      reinterpret_cast<void*>(GetProcAddress(library.module, "MAPISendMail")));
  if (send == nullptr) {
    return failure(ErrorKind::NotFound,
                   "no e-mail program is set up for Simple MAPI (MAPI32.DLL "
                   "has no MAPISendMail)");
  }

  MapiRecipDesc recipient{};
  recipient.ulRecipClass = MAPI_TO;
  recipient.lpszName = name.data();
  recipient.lpszAddress = address->data();
  MapiFileDesc attachment{};
  attachment.nPosition = static_cast<ULONG>(-1);  // not placed inside the text
  attachment.lpszPathName = path->data();
  attachment.lpszFileName = fileName.data();
  MapiMessage mail{};
  mail.lpszSubject = subject.data();
  mail.lpszNoteText = body.data();
  mail.nRecipCount = 1;
  mail.lpRecips = &recipient;
  mail.nFileCount = 1;
  mail.lpFiles = &attachment;

  // MAPI_DIALOG: the client shows the message and the user sends it (or not) from there;
  // MAPI_LOGON_UI: the client may ask for its profile first. Modal to the active window, if any.
  ULONG code = send(0, reinterpret_cast<ULONG_PTR>(GetActiveWindow()), &mail,
                    MAPI_DIALOG | MAPI_LOGON_UI, 0);
  // Closing the client's window unsent is the user's choice: the client did take the message.
  if (code == SUCCESS_SUCCESS || code == MAPI_USER_ABORT) return Done{};
  // MAPI_E_FAILURE and MAPI_E_LOGON_FAILURE are also what Windows answers with no client set up.
  return failure(code == MAPI_E_ACCESS_DENIED ? ErrorKind::Denied : ErrorKind::NotFound,
                 "MAPISendMail answered " + mapiResultName(code));
}

}  // namespace profiler
