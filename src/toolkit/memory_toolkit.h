#pragma once
// Controls held in memory: the headless face and the tests use it. Message boxes are recorded
// and passed to an optional observer (the headless face prints them).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace profiler {

class MemoryToolkit final : public Toolkit {
 public:
  using MessageObserver = std::function<void(const MessageBoxRequest&)>;

  explicit MemoryToolkit(MessageObserver observer = {});
  ~MemoryToolkit() override;

  void build(const FormLayout& layout) override;
  void setWindowCaption(const std::string& caption) override { caption_ = caption; }
  std::string windowCaption() const override { return caption_; }
  TabControl& tabs() override;
  Label& label(std::string_view name) override;
  TextBox& textBox(std::string_view name) override;
  Button& button(std::string_view name) override;
  ListBox& listBox(std::string_view name) override;
  ComboBox& comboBox(std::string_view name) override;
  ListView& listView(std::string_view name) override;
  void messageBox(const MessageBoxRequest& request) override;

  const std::vector<MessageBoxRequest>& messages() const { return messages_; }

 private:
  template <class T>
  T& find(std::map<std::string, std::unique_ptr<T>, std::less<>>& controls, std::string_view name);

  MessageObserver observer_;
  std::string caption_;
  std::unique_ptr<TabControl> tabs_;
  std::map<std::string, std::unique_ptr<Label>, std::less<>> labels_;
  std::map<std::string, std::unique_ptr<TextBox>, std::less<>> textBoxes_;
  std::map<std::string, std::unique_ptr<Button>, std::less<>> buttons_;
  std::map<std::string, std::unique_ptr<ListBox>, std::less<>> listBoxes_;
  std::map<std::string, std::unique_ptr<ComboBox>, std::less<>> comboBoxes_;
  std::map<std::string, std::unique_ptr<ListView>, std::less<>> listViews_;
  std::vector<MessageBoxRequest> messages_;
};

}  // namespace profiler
