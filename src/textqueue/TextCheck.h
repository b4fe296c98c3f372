#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Whether a job's data is text in its charset, judged on its start, as CUPS
// and file(1) judge a file on its first bytes: the filter holds everything
// back, the font too, until it knows, so a binary file sends the printer nothing.
struct TTextSample {
  // The bytes judged; a shorter job is judged whole.
  static constexpr std::size_t Size = 64 * 1024;

  std::size_t Bytes = 0;
  std::size_t NulCharacters = 0;  // U+0000: no text has them
  std::size_t InvalidBytes = 0;   // bytes that are no text in the charset

  // Why the data is no text, for the job's log; none when it is text.
  std::optional<std::string> Refusal(const std::string& charset) const;
};
