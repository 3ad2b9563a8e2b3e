// pasrun: runs one Pascal script per start.
#include <string>
#include <vector>

#include "host/program.h"

int main(int argc, char** argv) { return pasrun::runProgram(std::vector<std::string>(argv, argv + argc)); }
