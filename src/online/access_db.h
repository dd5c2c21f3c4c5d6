#pragma once
// accessDB: sends one command of the server protocol. The caller names the command; the
// statement, the request and the handling of the answer are fixed here (db_commands.h,
// db_answer.h). Fire and forget: the caller gets no result.
#include <functional>
#include <memory>
#include <string>

#include "online/statements.h"

namespace tessaly {

struct DBParams {
  std::string command;
  std::function<void()> onComplete;  // called once the answer has been handled; may be empty
  // This request's own outcome: true when the server answered it with success. Unlike
  // onComplete, which the next request of the same command replaces, it belongs to one request.
  std::function<void(bool answered)> onReply;
  StatementInputs inputs;  // what this command's statement sends besides G and V
};
using DBParamsRef = std::shared_ptr<const DBParams>;

// A fresh parameter record: the repeat guard tells records apart by identity.
DBParamsRef dbParams(std::string command, std::function<void()> onComplete = nullptr);

void accessDB(const DBParamsRef& params);

// Sends `command` with a fresh record after `ms` (a timed step).
void sendCommandAfter(double ms, const std::string& command);

}  // namespace tessaly
