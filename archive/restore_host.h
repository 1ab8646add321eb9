// What the owner of a restore lends it: a way to keep its windows alive and a message box.
// The archive code knows no window toolkit; the setup program passes its application's calls,
// cabtool a terminal prompt, tests a recording fake.
#pragma once

#include <functional>
#include <string>

namespace archive {

enum class MessageKind { Information, Error };
enum class MessageButtons { Ok, OkCancel };
enum class MessageResult { Ok, Cancel };

// Shows `text` modally and returns the button pressed. Closing the box without a choice is Cancel.
using MessageBoxFn =
    std::function<MessageResult(const std::string& text, MessageKind, MessageButtons)>;

// Handles all pending window messages; called once per chunk of data.
using ProcessMessagesFn = std::function<void()>;

}  // namespace archive
