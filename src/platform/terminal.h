#pragma once
// Whether the program's standard streams reach a person at a terminal.
namespace pasrun::platform {

bool standardErrorIsTerminal();

}  // namespace pasrun::platform
