// Runs the real program's entry with a script inside its message loop.
#pragma once
#include <functional>

#include "platform/user.h"

int runProgram(const std::function<void(HWND)> &script);
