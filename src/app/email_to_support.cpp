// Form1's "E-mail to Support": the message to support with the written report attached, handed to
// the user's own mail program, and the way to attach it by hand when none takes it.
#include <string>

#include "app/main_window.h"
#include "common/number_format.h"
#include "common/text_trim.h"
#include "common/utf8.h"
#include "common/visible_text.h"
#include "platform/app_runtime/app_runtime.h"
#include "platform/mail_client/mail_client.h"
#include "platform/viewer/viewer.h"

namespace profiler {

void Form1::cmdEmail_Click() { EmailReport(); }

MailMessage Form1::supportMessage() const {
  // Every text put into the subject and the body shows its control characters as the report
  // does: the subject stays one line, and a typed tab or escape is shown, not passed on.
  std::string name = visibleText(withoutLineBreaks(reportedName_));
  std::string title = visibleText(withoutLineBreaks(settings_.applicationTitle));
  LocalDate today = platform_.runtime.localDate();
  std::string date =
      decimal(today.year) + "-" + twoDigits(today.month) + "-" + twoDigits(today.day);
  std::string fileName = visibleText(reportPath_.substr(reportPath_.find_last_of("/\\") + 1));

  MailMessage message;
  message.to = settings_.supportEmail;
  message.subject = title + ": problem report from " + name + ", " + date;
  message.body = "Hello,\n\nplease find attached the problem report of " + name + " (" + fileName +
                 "), created on " + date + ".\n";
  // The problem's first line, as a reminder; the report holds all of it.
  std::string problem = txtProblem_.text();
  problem = trimBlanks(problem.substr(0, problem.find_first_of("\r\n")));
  constexpr size_t kLongestProblemLine = 200;
  if (problem.size() > kLongestProblemLine) {
    problem = std::string(utf8PrefixWithin(problem, kLongestProblemLine)) + "...";
  }
  if (!problem.empty()) message.body += "\nProblem: " + visibleText(problem) + "\n";
  message.body += "\n" + name + "\n";
  message.attachmentPath = reportPath_;
  return message;
}

bool Form1::EmailReport() {
  const DebugLog& log = options_.log;
  if (outcome_ != ReportOutcome::Written) return false;
  std::string reason;
  if (!isPlainMailAddress(settings_.supportEmail)) {
    // The setting goes on a command line: anything but a plain address is refused unused.
    reason = "the support address setting (PROFILER_SUPPORT_EMAIL) \"" +
             visibleText(settings_.supportEmail) + "\" is not a plain e-mail address";
  } else {
    Status taken = platform_.mail.compose(supportMessage(), options_.mailAnswerBound);
    if (taken) return true;
    reason = taken.error().message;
  }
  if (log) log("e-mail: " + reason);
  // The mail program's reason may name the report's folder, which the closing text hides too.
  if (hidden_) reason = hidden_->maskFreeText(reason);
  // Nothing is sent without the user's mail program: the file is attached by hand instead. The
  // folder is opened first, so that the message says what happened.
  bool folderOpened = false;
  runStep(log, "report folder", [&] {
    // The file manager's answer is awaited (the window answering meanwhile); one still running
    // then counts as opened.
    ViewerStarted started = platform_.viewer.openFolderOf(reportPath_);
    folderOpened = !toolkit_.await(started->done, kStatusPatience, {}) || started->result.ok();
    if (!folderOpened && log) {
      log("the report's folder did not open: " + started->result.error().message);
    }
  });
  toolkit_.messageBox({"No e-mail program confirmed that it took the report: " + reason +
                           ".\r\n\r\nPlease attach this file to an e-mail to " +
                           visibleText(settings_.supportEmail) + " yourself:\r\n" +
                           shownPath(reportPath_) +
                           (folderOpened ? "\r\n\r\nThe folder that holds it is opened now, so "
                                           "that you can drag the file into the e-mail."
                                         : ""),
                       settings_.applicationTitle, MessageIcon::Exclamation});
  return false;
}

}  // namespace profiler
