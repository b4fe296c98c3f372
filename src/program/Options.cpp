/*
 * Keeps the command line's rules in one table and derives the rest from it: which options the
 * parser knows, which combinations are refused, and which runs are listed to the user. An object
 * registers its options when constructed; its parser must then have parsed the arguments before
 * values are read or Misuse is asked. Usage and Runs build an object of their own, so they work
 * without a parsed one.
 */
#include "Options.h"

#include <cstdio>
#include <vector>

#include "Arguments.h"

namespace {

// One line of the table: an option, and the runs it goes with. An option that
// goes with none is a run of its own; a needed one must come with its run.
struct TOptionRule {
  // A pointer to member, so that one static table serves every TOptions object.
  QCommandLineOption TOptions::*Option;
  // With several runs, one of them is enough: --glyphs-from is accepted with --ppd alone.
  std::vector<QCommandLineOption TOptions::*> Runs = {};
  bool Needed = false;
};

constexpr bool Needed = true;

// Every option, in the order of the help, and what it goes with.
const TOptionRule Rules[] = {
    {&TOptions::Send},
    {&TOptions::Printer, {&TOptions::Send}},
    {&TOptions::Text, {&TOptions::Send}},
    {&TOptions::ListPrinters},
    {&TOptions::Make},
    {&TOptions::From, {&TOptions::Make}, Needed},
    {&TOptions::First, {&TOptions::Make}},
    {&TOptions::Last, {&TOptions::Make}},
    {&TOptions::DrawBoxDrawing, {&TOptions::Make}},
    {&TOptions::AddPrinter},
    {&TOptions::Device, {&TOptions::AddPrinter}, Needed},
    {&TOptions::Font, {&TOptions::AddPrinter}, Needed},
    {&TOptions::Default, {&TOptions::AddPrinter}},
    {&TOptions::Share, {&TOptions::AddPrinter}},
    {&TOptions::Replace, {&TOptions::AddPrinter}},
    {&TOptions::Ppd},
    {&TOptions::GlyphsFrom, {&TOptions::AddPrinter, &TOptions::Ppd, &TOptions::Send}},
};

// "--a", "--a и --b", "--a, --b и --c": the last two joined by conjunction, a
// format of the context "CommandLine".
QString Listed(const std::vector<QString>& names, const char* conjunction) {
  // names must not be empty. For three names the loop first appends ", --b" and then puts the
  // result and "--c" into the conjunction's format.
  QString list = names.front();
  for (std::size_t i = 1; i < names.size(); ++i) {
    list = i + 1 < names.size()
               ? list + ", " + names[i]
               : QCoreApplication::translate("CommandLine", conjunction).arg(list, names[i]);
  }
  return list;
}

}  // namespace

TOptions::TOptions() {
  Parser.setApplicationDescription(QCoreApplication::translate(
      "CommandLine", "Мастер загружаемых шрифтов для 9-игольчатых матричных принтеров ESC/P."));
  Parser.addHelpOption();
  Parser.addVersionOption();
  // The rules' order becomes the order of the help.
  for (const TOptionRule& rule : Rules) Parser.addOption(this->*rule.Option);
  Parser.addPositionalArgument(
      "FILE", QCoreApplication::translate("CommandLine", "Открыть файл шрифта в окне мастера."),
      "[FILE]");
}

bool TOptions::WantsCommandLine() const {
  // Every option of ours, help and version too, is work without a window.
  return !Parser.optionNames().isEmpty();
}

std::string TOptions::Bytes(const QCommandLineOption& option) const {
  return ArgumentBytes(Parser.value(option));
}

QString TOptions::Misuse() const {
  const auto given = [this](QCommandLineOption TOptions::*option) {
    return Parser.isSet(this->*option);
  };
  const auto name = [this](QCommandLineOption TOptions::*option) {
    return "--" + (this->*option).names().first();
  };
  std::vector<QString> runs;
  // Collects the runs given, in table order, not in the order typed.
  for (const TOptionRule& rule : Rules) {
    if (rule.Runs.empty() && given(rule.Option)) runs.push_back(name(rule.Option));
  }
  // Only the first two are named, even when three were given.
  if (runs.size() > 1) {
    return QCoreApplication::translate("CommandLine", "%1 и %2 не сочетаются")
        .arg(runs[0], runs[1]);
  }
  std::vector<QString> missing;
  for (const TOptionRule& rule : Rules) {
    if (rule.Runs.empty()) continue;
    std::vector<QString> with;
    // True once one of the rule's runs is given; the names are collected in any case, for the
    // message.
    bool runGiven = false;
    for (QCommandLineOption TOptions::*run : rule.Runs) {
      with.push_back(name(run));
      runGiven = runGiven || given(run);
    }
    // For example, --printer without --send is refused here.
    if (given(rule.Option) && !runGiven) {
      return QCoreApplication::translate("CommandLine", "%1 действует только вместе с %2")
          .arg(name(rule.Option), Listed(with, QT_TRANSLATE_NOOP("CommandLine", "%1 или %2")));
    }
    // A needed option is missing only when its run is given: --make without --from is, but neither
    // of them given is no misuse. So when missing has an entry, runs holds exactly one, and
    // runs[0] below is the run that needs it.
    if (rule.Needed && runGiven && !given(rule.Option)) missing.push_back(name(rule.Option));
  }
  // One missing option and several take different wording: --add-printer alone lacks both --device
  // and --font.
  if (missing.size() == 1) {
    return QCoreApplication::translate("CommandLine", "для %1 нужен %2").arg(runs[0], missing[0]);
  }
  if (!missing.empty()) {
    return QCoreApplication::translate("CommandLine", "для %1 нужны %2")
        .arg(runs[0], Listed(missing, QT_TRANSLATE_NOOP("CommandLine", "%1 и %2")));
  }
  // Comes last, so a stray word is reported only when the options themselves agree.
  if (!Parser.positionalArguments().isEmpty()) {
    return QCoreApplication::translate("CommandLine", "лишний аргумент: %1")
        .arg(Parser.positionalArguments().first());
  }
  return {};
}

QString TOptions::Runs() {
  // The names live in the option members, so an object is needed to read them, though nothing is
  // parsed.
  const TOptions options;
  std::vector<QString> runs;
  for (const TOptionRule& rule : Rules) {
    if (rule.Runs.empty()) runs.push_back("--" + (options.*rule.Option).names().first());
  }
  return Listed(runs, QT_TRANSLATE_NOOP("CommandLine", "%1 и %2"));
}

int Fail(const std::string& reason) {
  std::fprintf(stderr, "dotfont: %s\n", reason.c_str());
  return 1;
}

int Usage(const QString& reason) {
  const TOptions options;
  std::fprintf(stderr, "dotfont: %s\n\n%s", ArgumentBytes(reason).c_str(),
               options.Parser.helpText().toStdString().c_str());
  return 2;
}
