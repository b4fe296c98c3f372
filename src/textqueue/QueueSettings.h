#pragma once

#include <stdexcept>
#include <string>

#include "TextOptions.h"

// What the filter cannot do without; the job stops.
class EFilterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The queue's font and the job's settings.
struct TJobSettings {
  std::string Font;  // the download file's bytes, as the reader checks them
  TTextSettings Text;
  std::string Reset;  // what the text's ESC @ becomes
};

// From the queue's PPD (named by $PPD) and the job's options (argv[5]): each
// text option the job gives wins over the queue's default. Raises
// EFilterError when there is no PPD, or no whole font in it.
TJobSettings ReadJobSettings(const char* jobOptions);
