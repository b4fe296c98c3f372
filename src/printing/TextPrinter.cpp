#include "TextPrinter.h"

#include <sys/stat.h>

#include <algorithm>
#include <string_view>

#include "FontReader.h"
#include "QueuePpd.h"
#include "Translate.h"

namespace {

// What the print service takes for a queue's name: up to 127 bytes, none of
// them a space, a control character or one of the URI's own.
void CheckName(const std::string& name) {
  if (name.empty()) throw ETextPrinterError(Translate("TextPrinter", "Не указано имя принтера"));
  constexpr std::string_view forbidden = "/\\?'\"#";
  const bool bad = name.size() > 127 || std::any_of(name.begin(), name.end(), [&](char c) {
                     const auto u = static_cast<unsigned char>(c);
                     return u <= ' ' || u == 0x7F || forbidden.find(c) != std::string_view::npos;
                   });
  if (bad) {
    throw ETextPrinterError(FormatText(
        Translate("TextPrinter",
                  "Имя принтера «%1» не годится: в нём не может быть пробелов и знаков / \\ ? ' "
                  "\" #, и оно не длиннее 127 байт"),
        {name}));
  }
}

// Why the print service could not run the filter from its folder; empty when
// it can. A service run by root runs only a program that root owns and alone
// may change, as its own user; one run by a user, any program it may run.
std::string FilterProblem(const std::string& folder) {
  const std::string filter = folder + "/" + std::string(FilterProgram);
  const std::string remedy = Translate(
      "TextPrinter",
      "Установите пакет dotfont или установите программу для всей системы: в сборке с префиксом "
      "/usr выполните «sudo cmake --install build» (см. README).");
  struct stat folderInfo {};
  struct stat info {};
  if (::stat(folder.c_str(), &folderInfo) != 0 || ::stat(filter.c_str(), &info) != 0 ||
      !S_ISREG(info.st_mode)) {
    return FormatText(Translate("TextPrinter",
                                "Служба печати запускает фильтры только из папки %1, а фильтра "
                                "%2 в ней нет. %3"),
                      {folder, std::string(FilterProgram), remedy});
  }
  const bool rootService = folderInfo.st_uid == 0;
  const bool trusted =
      !rootService || (info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0);
  const bool runnable = (info.st_mode & (rootService ? S_IXOTH : S_IXUSR)) != 0;
  if (!trusted || !runnable) {
    return FormatText(Translate("TextPrinter",
                                "Служба печати не запустит фильтр %1: он должен принадлежать root, "
                                "менять его может только root, а запускать — все. %2"),
                      {filter, remedy});
  }
  return {};
}

}  // namespace

std::string TextPrinterPpd(const std::string& fontFile) {
  // Anything but a font would reach the printer before every text as stray text and commands.
  return TextQueuePpd(ReadFontFile(fontFile).Bytes);
}

std::string AddTextPrinter(TSpooler& spooler, const TTextPrinter& printer) {
  CheckName(printer.Name);
  if (printer.DeviceUri.empty()) {
    throw ETextPrinterError(Translate("TextPrinter", "Не указано устройство принтера"));
  }
  const std::string ppd = TextPrinterPpd(printer.FontFile);
  const auto failed = [&printer](const std::string& reason) {
    return ETextPrinterError(FormatText(
        Translate("TextPrinter", "Не удалось создать принтер «%1»: %2"), {printer.Name, reason}));
  };
  TPrintQueues* queues = spooler.Queues();
  if (queues == nullptr) {
    const std::string reason = spooler.LastErrorText();
    throw failed(reason.empty() ? Translate("TextPrinter", "служба печати не управляет принтерами")
                                : reason);
  }
  // A queue whose filter cannot run would take texts and print none of them.
  if (const std::string folder = queues->FilterFolder(); !folder.empty()) {
    if (const std::string problem = FilterProblem(folder); !problem.empty()) {
      throw ETextPrinterError(problem);
    }
  }
  // Whether there is one to update, from the list the user sees.
  const TPrinterList list = spooler.GetPrinterList();
  if (list.Printers.empty() && !spooler.LastErrorText().empty()) {
    throw failed(spooler.LastErrorText());
  }
  const bool exists =
      std::find(list.Printers.begin(), list.Printers.end(), printer.Name) != list.Printers.end();
  if (!queues->AddModifyPrinter(printer.Name, printer.DeviceUri, ppd)) {
    throw failed(queues->LastErrorText());
  }
  std::string done = FormatText(
      exists
          ? Translate("TextPrinter",
                      "Принтер «%1» обновлён: тексты на нём печатаются шрифтом %2 (устройство %3).")
          : Translate("TextPrinter",
                      "Создан принтер «%1»: тексты на нём печатаются шрифтом %2 (устройство %3)."),
      {printer.Name, printer.FontFile, printer.DeviceUri});
  if (printer.MakeDefault) {
    if (!queues->SetDefaultPrinter(printer.Name)) {
      throw ETextPrinterError(
          done + " " +
          FormatText(Translate("TextPrinter", "Принтером по умолчанию он не стал: %1"),
                     {queues->LastErrorText()}));
    }
    done += " " + Translate("TextPrinter", "Он выбран принтером по умолчанию.");
  }
  return done;
}
