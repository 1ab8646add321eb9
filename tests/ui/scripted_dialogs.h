// A dialog service for tests: records every box and answers from a script. A box with only
// an OK button needs no scripted answer (OK); any other unscripted box fails the test.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/dialogs.h"

class ScriptedDialogs : public ui::DialogService {
 public:
  ScriptedDialogs() { previous_ = ui::SetDialogService(this); }
  ~ScriptedDialogs() override { ui::SetDialogService(previous_); }

  void Answer(int result) { answers_.push_back(result); }

  int Show(const ui::DialogRequest& request) override {
    shown.push_back(request);
    if (!answers_.empty()) {
      int answer = answers_.front();
      answers_.pop_front();
      return answer;
    }
    if (request.buttons == ui::mbOK) return ui::mrOK;
    ADD_FAILURE() << "unscripted question: " << request.text;
    return ui::mrCancel;
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& request : shown) texts.push_back(request.text);
    return texts;
  }

  std::vector<ui::DialogRequest> shown;

 private:
  std::deque<int> answers_;
  ui::DialogService* previous_ = nullptr;
};
