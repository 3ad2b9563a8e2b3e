#pragma once
// This process's environment variables. Programs started later inherit
// what is set here (process.h passes the environment on).
#include <string>

namespace pasrun::platform {

// The variable's value; an empty text when it is not set.
std::string environmentVariable(const std::string& name);

// Sets the variable, replacing its value; an empty value sets an empty
// variable (it is not removed). False when the name cannot be a variable
// name (empty, or holding '=' or a zero byte) or the value holds a zero byte.
bool setEnvironmentVariable(const std::string& name, const std::string& value);

}  // namespace pasrun::platform
