// A Context for tests: records every event in order, answers dialogs from
// a script and remembers opened addresses.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "internal/ide/context.h"

namespace brumo::ide {

struct Event {
  std::string Name;
  Json Payload;
};

class RecordingContext : public Context {
 public:
  void Emit(std::string_view name, const Json& payload) override {
    std::lock_guard<std::mutex> lock(mu);
    events.push_back(Event{std::string(name), payload});
    changed.notify_all();
  }
  DialogAnswer OpenFileDialog(const FileDialogSpec& spec) override { return answer(spec); }
  DialogAnswer SaveFileDialog(const FileDialogSpec& spec) override { return answer(spec); }
  DialogAnswer FolderDialog(const std::string& title) override {
    return answer(FileDialogSpec{title, "", {}});
  }
  void OpenURL(const std::string& url) override {
    std::lock_guard<std::mutex> lock(mu);
    urls.push_back(url);
  }

  // The next dialog's answer: a path, nullopt for "closed without choice".
  void QueueDialogAnswer(DialogAnswer a) {
    std::lock_guard<std::mutex> lock(mu);
    answers.push_back(std::move(a));
  }
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> lock(mu);
    return events;
  }
  std::vector<Event> EventsNamed(std::string_view name) {
    std::vector<Event> out;
    for (Event& e : Events()) {
      if (e.Name == name) out.push_back(std::move(e));
    }
    return out;
  }
  // Waits until an event of the name has arrived (count of them at least
  // `count`); false when none came within the generous limit.
  bool WaitFor(std::string_view name, size_t count = 1) {
    std::unique_lock<std::mutex> lock(mu);
    return changed.wait_for(lock, std::chrono::seconds(60), [&] {
      size_t n = 0;
      for (const Event& e : events) n += e.Name == name;
      return n >= count;
    });
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mu);
    events.clear();
  }
  std::vector<FileDialogSpec> Dialogs() {
    std::lock_guard<std::mutex> lock(mu);
    return dialogs;
  }
  std::vector<std::string> URLs() {
    std::lock_guard<std::mutex> lock(mu);
    return urls;
  }

 private:
  DialogAnswer answer(const FileDialogSpec& spec) {
    std::lock_guard<std::mutex> lock(mu);
    dialogs.push_back(spec);
    if (answers.empty()) return std::optional<std::string>();
    DialogAnswer a = std::move(answers.front());
    answers.pop_front();
    return a;
  }
  std::mutex mu;
  std::condition_variable changed;
  std::vector<Event> events;
  std::deque<DialogAnswer> answers;
  std::vector<FileDialogSpec> dialogs;
  std::vector<std::string> urls;
};

}  // namespace brumo::ide
