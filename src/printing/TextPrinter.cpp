#include "TextPrinter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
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
  // The limit counts bytes, not letters: 64 Cyrillic letters in UTF-8 are 128 bytes and are
  // refused.
  const bool bad = name.size() > 127 || std::any_of(name.begin(), name.end(), [&](char c) {
                     // Without the cast, bytes of a non-ASCII name would be negative where char is
                     // signed, and would pass for control characters.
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

// A network printer's AppSocket (JetDirect) port.
constexpr std::string_view AppSocketPort = "9100";

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Names of CUPS's backends, which lpinfo -v lists alone for the printers it
// does not find by itself; typed alone, none of them is an address.
bool IsBareScheme(const std::string& text) {
  static const char* const Schemes[] = {"ipp",   "ipps",       "http",          "https",   "socket",
                                        "lpd",   "usb",        "parallel",      "serial",  "beh",
                                        "dnssd", "snmp",       "smb",           "hp",      "hpfax",
                                        "file",  "driverless", "implicitclass", "cups-brf"};
  const std::string lower = Lower(text);
  return std::any_of(std::begin(Schemes), std::end(Schemes),
                     [&lower](const char* scheme) { return lower == scheme; });
}

[[noreturn]] void RefuseDevice(const std::string& typed) {
  throw ETextPrinterError(
      FormatText(Translate("TextPrinter", "«%1» — не адрес принтера. %2"), {typed, DeviceHint()}));
}

// socket://HOST[:PORT][/][?OPTIONS]: snmp=false among the options, unless they name snmp.
std::string WithoutSnmp(const std::string& uri) {
  const std::size_t authority = uri.find("://") + 3;
  const std::size_t path = uri.find_first_of("/?", authority);
  const std::size_t query = uri.find('?', authority);
  if (query != std::string::npos && uri.find("snmp=", query) != std::string::npos) return uri;
  if (query != std::string::npos) return uri + "&snmp=false";
  // The print service takes options only after a path.
  return (path == std::string::npos ? uri + "/" : uri) + "?snmp=false";
}

}  // namespace

std::string DeviceHint() {
  return Translate("TextPrinter",
                   "Укажите адрес сетевого принтера (192.168.1.20 или socket://192.168.1.20:9100) "
                   "или устройство из списка lpinfo -v (usb://…).");
}

std::string TextPrinterDevice(const std::string& typed) {
  const auto first = typed.find_first_not_of(" \t");
  const auto last = typed.find_last_not_of(" \t");
  const std::string device =
      first == std::string::npos ? "" : typed.substr(first, last - first + 1);
  if (device.empty()) {
    throw ETextPrinterError(Translate("TextPrinter", "Не указано устройство принтера.") + " " +
                            DeviceHint());
  }
  if (device.find("://") != std::string::npos) {
    return Lower(device.substr(0, device.find("://"))) == "socket" ? WithoutSnmp(device) : device;
  }
  // An address alone: a host name or an IP address, with a port or without.
  const bool address = std::all_of(device.begin(), device.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
           c == '[' || c == ']';
  });
  if (!address || IsBareScheme(device)) RefuseDevice(device);
  std::string host = device;
  bool port = false;
  if (host.front() == '[') {
    port = host.find("]:") != std::string::npos;
  } else if (std::count(host.begin(), host.end(), ':') > 1) {
    // An IPv6 address goes in brackets, so that its colons are no port.
    host = "[" + host + "]";
  } else {
    port = host.find(':') != std::string::npos;
  }
  return WithoutSnmp("socket://" + host + (port ? "" : ":" + std::string(AppSocketPort)));
}

std::vector<TDevice> TextPrinterDevices(const std::vector<TDevice>& devices) {
  std::vector<TDevice> offered;
  std::copy_if(devices.begin(), devices.end(), std::back_inserter(offered),
               [](const TDevice& device) { return device.Uri.find("://") != std::string::npos; });
  return offered;
}

std::vector<TPaperChoice> TextPrinterPapers() {
  std::vector<TPaperChoice> papers;
  for (const TPaperSize& size : PaperSizes) {
    TPaperChoice paper{std::string(size.Name),
                       Translate(PaperSizeContext, size.RussianText.data())};
    if (size.Name == DefaultPaper) {
      papers.insert(papers.begin(), paper);
    } else {
      papers.push_back(paper);
    }
  }
  return papers;
}

namespace {

TTextPrinterPpd PpdOf(const TReadFont& font, const TGlyphBankMaker& glyphs,
                      const std::string& paper) {
  const std::string bank = (glyphs ? glyphs() : TGlyphBank()).Bytes();
  TTextPrinterPpd ppd{
      TextQueuePpd(font.Bytes, bank, paper.empty() ? DefaultPaper : std::string_view(paper)), {}};
  if (!font.Font.Options.EnableUpperControlCodes) {
    ppd.Note = Translate("TextPrinter",
                         "В шрифте нет команды ESC 6: очередь посылает её сама перед каждым "
                         "текстом, чтобы заглавные буквы CP866 (коды 128–159) печатались, а не "
                         "становились командами принтера.");
  }
  return ppd;
}

}  // namespace

TTextPrinterPpd TextPrinterPpd(const std::string& fontFile, const TGlyphBankMaker& glyphs,
                               const std::string& paper) {
  // Anything but a font would reach the printer before every text as stray text and commands.
  return PpdOf(ReadFontFile(fontFile), glyphs, paper);
}

std::string AddTextPrinter(TSpooler& spooler, const TTextPrinter& printer) {
  CheckName(printer.Name);
  const std::string device = TextPrinterDevice(printer.DeviceUri);
  const TReadFont font = ReadFontFile(printer.FontFile);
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
  // The service matches names whatever their case: "Laser" is the queue "laser".
  const std::optional<TQueueInfo> existing = queues->FindQueue(printer.Name);
  if (!existing && !queues->LastErrorText().empty()) throw failed(queues->LastErrorText());
  const bool ours = existing && existing->MakeAndModel == QueueModel;
  if (existing && !ours && !printer.Replace) {
    throw EForeignPrinterError(FormatText(
        Translate("TextPrinter",
                  "Принтер «%1» уже есть, и сделан он не программой dotfont (%2): он остаётся "
                  "как есть. Выберите другое имя."),
        {existing->Name, existing->MakeAndModel.empty() ? Translate("TextPrinter", "без драйвера")
                                                        : existing->MakeAndModel}));
  }
  // The glyphs take a moment: drawn once all else is checked.
  const TTextPrinterPpd ppd = PpdOf(font, printer.Glyphs, printer.Paper);
  const std::string name = existing ? existing->Name : printer.Name;
  if (!queues->AddModifyPrinter(name, {device, ppd.Text, printer.Share})) {
    std::string reason = queues->LastErrorText();
    // CUPS's own words name the device-uri when it does not take one.
    if (reason.find("device-uri") != std::string::npos) reason += " " + DeviceHint();
    throw failed(reason);
  }
  const std::string pattern =
      !existing ? Translate("TextPrinter",
                            "Создан принтер «%1»: тексты на нём печатаются шрифтом %2, а символы, "
                            "которых нет ни в нём, ни в принтере, — глифами из %3 (устройство %4).")
      : ours    ? Translate("TextPrinter",
                            "Принтер «%1» обновлён: тексты на нём печатаются шрифтом %2, а "
                               "символы, которых нет ни в нём, ни в принтере, — глифами из %3 "
                               "(устройство %4).")
                : Translate("TextPrinter",
                            "Принтер «%1» заменён: тексты на нём печатаются шрифтом %2, а символы, "
                               "которых нет ни в нём, ни в принтере, — глифами из %3 (устройство "
                               "%4).");
  std::string said = FormatText(pattern, {name, printer.FontFile, printer.GlyphSource, device});
  if (printer.Share) said += " " + Translate("TextPrinter", "Он открыт для других компьютеров.");
  if (printer.MakeDefault) {
    if (!queues->SetDefaultPrinter(name)) {
      throw ETextPrinterError(
          said + " " +
          FormatText(Translate("TextPrinter", "Принтером по умолчанию он не стал: %1"),
                     {queues->LastErrorText()}));
    }
    said += " " + Translate("TextPrinter", "Он выбран принтером по умолчанию.");
  }
  if (!ppd.Note.empty()) said += " " + ppd.Note;
  return said;
}
