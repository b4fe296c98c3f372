#include "SendFont.h"

#include <algorithm>
#include <stdexcept>

#include "FontReader.h"
#include "TextEncoder.h"
#include "Translate.h"

TRawJob SendDownloadFont(TSpooler& spooler, const std::string& printerName,
                         const std::string& fileName, const std::optional<std::string>& line) {
  // Anything but a font would reach the printer as stray text and commands.
  return SendFontBytes(spooler, printerName, ReadFontFile(fileName).Bytes, line);
}

TRawJob SendFontBytes(TSpooler& spooler, const std::string& printerName, std::string fontBytes,
                      const std::optional<std::string>& line) {
  std::string data = std::move(fontBytes);
  if (line) data += *line + "\r\n\r\n";
  const std::string document =
      line ? Translate("SendFont", "Пробная строка") : Translate("SendFont", "Загружаемый шрифт");
  // The printer is looked up as the job starts: the one chosen on a page
  // shown a while ago may be gone, and the print service with it.
  const TRawJob job = SendRawToPrinter(spooler, printerName, document, data);
  if (job.Id == 0) {
    throw std::runtime_error(
        line ? Translate("SendFont",
                         "Нет принтера для пробной печати. Установите принтер и выберите его "
                         "принтером по умолчанию.")
             : Translate("SendFont",
                         "Нет принтера для отправки шрифта. Установите принтер и выберите его "
                         "принтером по умолчанию."));
  }
  return job;
}

std::string SentMessage(const TRawJob& job) {
  return FormatText(Translate("SendFont", "Отправлено на принтер «%1» (задание %2)."),
                    {job.Printer, std::to_string(job.Id)});
}

std::string SampleLine(const std::string& text, int first, int last, const TCodePage& page) {
  if (!text.empty()) return SampleTextCodes(text, page);
  std::string codes;
  for (int code = first; code <= last; ++code) codes.push_back(static_cast<char>(code));
  return codes;
}

std::string SampleTextCodes(const std::string& text, const TCodePage& page) {
  TCodePageEncoder encoder(page);
  std::string codes;
  encoder.Encode(text, codes);
  encoder.Finish(codes);
  // The first control character: a page keeps ASCII's and DEL as they are,
  // and lacks the C1 ones, which then stand among the missing.
  std::size_t at = codes.size();
  char32_t control = 0;
  const auto c0 = std::find_if(codes.begin(), codes.end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) == 127;
  });
  if (c0 != codes.end()) {
    at = static_cast<std::size_t>(c0 - codes.begin());
    control = static_cast<unsigned char>(*c0);
  }
  for (const TCodePageEncoder::TMissing& missing : encoder.Missing()) {
    if (!missing.InvalidByte && missing.Value >= 0x80 && missing.Value <= 0x9F && missing.At < at) {
      at = missing.At;
      control = missing.Value;
    }
  }
  if (at < codes.size()) {
    throw ESampleTextError(FormatText(
        Translate("SendFont",
                  "В тексте для пробы управляющий символ %1: принтер примет его за команду"),
        {CodePointName(control)}));
  }
  if (!encoder.Missing().empty()) throw ECodePageError(MissingMessage(page, encoder.Missing()));
  return codes;
}

std::string PrinterEntry(const TPrinterList& list, std::size_t index) {
  const std::string& name = list.Printers.at(index);
  return static_cast<int>(index) == list.PrinterIndex
             ? FormatText(Translate("SendFont", "%1 (по умолчанию)"), {name})
             : name;
}
