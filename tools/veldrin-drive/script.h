// The driver's script: one command a line, read whole before the program
// starts, so that a script that cannot be read never starts it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veldrin::drive {

struct Line {
  int number = 0;                  // 1-based line in the file
  std::string command;             // click, move, type, key, wait, answer, prop, shot
  std::vector<std::string> words;  // the arguments, split at spaces
  std::string rest;                // everything after the command and one space (type)
};

// The commands of a script, comments and blank lines left out. Nothing when
// the file cannot be read.
std::optional<std::vector<Line>> ReadScript(const std::string& path);

}  // namespace veldrin::drive
