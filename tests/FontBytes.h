#pragma once

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FontFile.h"

// The header commands that these options turn on, in the writer's order.
inline std::string HeaderBytes(const HeaderOptions& options = {}) {
  std::string header;
  for (const THeaderCommand& command : HeaderCommands) {
    if (options.*command.Flag) header += command.Bytes;
  }
  return header;
}

// The bytes of the header command with this name in messages ("ESC 6").
inline std::string CommandBytes(std::string_view name) {
  for (const THeaderCommand& command : HeaderCommands) {
    if (command.Name == name) return std::string(command.Bytes);
  }
  throw std::invalid_argument("no header command " + std::string(name));
}

// Where the first character's definition starts in a file with the default
// header: after the header and the first and last codes.
inline const std::size_t FirstDefinition = HeaderBytes().size() + 2;

// The size of a file of `count` characters with the default header.
inline std::size_t FontFileSize(std::size_t count) { return FirstDefinition + 12 * count; }

// Readable options in failure messages.
inline void PrintTo(const HeaderOptions& options, std::ostream* os) {
  *os << "{";
  for (const THeaderCommand& command : HeaderCommands) {
    if (options.*command.Flag) *os << " " << command.Name;
  }
  *os << " }";
}
