/*
 * Sets up the parser for the command line and reports why a run is refused. Fail and Usage return
 * the status they stand for, so that callers can end with "return Fail(...)".
 */
#include "Options.h"

#include <cstdio>

#include "Arguments.h"

TOptions::TOptions() {
  Parser.setApplicationDescription(QCoreApplication::translate(
      "CommandLine", "Мастер загружаемых шрифтов для 9-игольчатых матричных принтеров ESC/P."));
  Parser.addHelpOption();
  Parser.addVersionOption();
  // An option missing from this list is unknown to parse, even if it is a member.
  Parser.addOptions({Send, Printer, Text, ListPrinters, Make, From, First, Last, DrawBoxDrawing,
                     AddPrinter, Device, Font, Default, Ppd});
  Parser.addPositionalArgument(
      "FILE", QCoreApplication::translate("CommandLine", "Открыть файл шрифта в окне мастера."),
      "[FILE]");
}

bool TOptions::WantsCommandLine() const {
  // Every option of ours, help and version too, is work without a window.
  return !Parser.optionNames().isEmpty();
}

int Fail(const std::string& reason) {
  std::fprintf(stderr, "dotfont: %s\n", reason.c_str());
  return 1;
}

int Usage(const QString& reason) {
  const TOptions options;
  // The reason may quote an argument, so its original bytes are restored.
  std::fprintf(stderr, "dotfont: %s\n\n%s", ArgumentBytes(reason).c_str(),
               options.Parser.helpText().toStdString().c_str());
  return 2;
}
