/*
 * Reads the whole script file at once and splits each command line into a command word, its
 * space-separated words and the raw text after it; a file that cannot be opened yields nothing
 * rather than an empty script.
 */
#include "script.h"

#include <fstream>
#include <sstream>

namespace veldrin::drive {

std::optional<std::vector<Line>> ReadScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<Line> lines;
  std::string text;
  // The number counts every physical line, blank and comment lines too, so it matches the line in
  // the file.
  for (int number = 1; std::getline(in, text); ++number) {
    // Strips the carriage return of CRLF files, which getline leaves on the text.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos || text[start] == '#') continue;
    Line line;
    line.number = number;
    const std::size_t end = text.find_first_of(" \t", start);
    line.command = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end != std::string::npos) {
      // Only the single separator after the command is dropped, so `type  a` keeps a leading space
      // in rest.
      line.rest = text.substr(end + 1);
      std::istringstream words(line.rest);
      for (std::string w; words >> w;) line.words.push_back(w);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace veldrin::drive
