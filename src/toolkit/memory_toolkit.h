#pragma once
// Controls held in memory: the headless face and the tests use it. Message boxes are recorded
// and passed to an optional observer (the headless face prints them).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolkit/control_set.h"
#include "toolkit/toolkit.h"

namespace profiler {

class MemoryToolkit : public Toolkit {
 public:
  using MessageObserver = std::function<void(const MessageBoxRequest&)>;

  explicit MemoryToolkit(MessageObserver observer = {});
  ~MemoryToolkit() override;

  void build(const FormLayout& layout) override;
  void setWindowCaption(const std::string& caption) override { caption_ = caption; }
  std::string windowCaption() const override { return caption_; }
  void messageBox(const MessageBoxRequest& request) override;
  /// Recorded as a message box is; answered as setAnswer last said (No until then).
  bool askYesNo(const MessageBoxRequest& request) override;
  void setAnswer(bool yes) { answer_ = yes; }
  void setBusy(bool busy) override { busy_ = busy; }
  /// Blocks: there is no window to keep answering, and nothing closes it.
  bool await(Completion& done, std::chrono::milliseconds patience,
             const Handler& onLongWait) override;

  void focus(std::string_view name) override;
  /// The control focus() last moved to; the layout's first focus after build().
  const std::string& focused() const { return focused_; }

  bool busy() const { return busy_; }

  const std::vector<MessageBoxRequest>& messages() const { return messages_; }

 protected:
  ControlSet& controls() override { return controls_; }

 private:
  MessageObserver observer_;
  std::string caption_;
  ControlSet controls_;
  std::vector<MessageBoxRequest> messages_;
  bool busy_ = false;
  std::string focused_;
  std::map<std::string, int> tabOf_;  // each control's tab
  bool answer_ = false;
};

}  // namespace profiler
