#include "SendFont.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "CodeAllocation.h"
#include "CodePage.h"
#include "TestLine.h"
#include "TextDecoder.h"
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

std::string SampleLine(const std::string& text, const TDownloadFont& font,
                       const TCharacterDots& glyphs, int first, int last) {
  if (!text.empty()) return SampleTextCodes(text, font, glyphs);
  std::string codes;
  for (int code = first; code <= last; ++code) codes.push_back(static_cast<char>(code));
  return codes;
}

namespace {

// The printer a sample text goes to: its ROM is PC437, the graphics table.
const TCodePage* const SampleRom = &Pc437();

// The sample text's characters for a printer that has what `printable`
// says, and what it lacks.
std::pair<std::u32string, std::vector<TTextDecoder::TMissing>> Decoded(
    const std::string& text, const TTextDecoder::TPrintable& printable) {
  TTextDecoder decoder("UTF-8", printable);
  std::u32string characters;
  decoder.Decode(text, characters);
  decoder.Finish(characters);
  return {characters, decoder.Missing()};
}

}  // namespace

bool SampleTextNeedsGlyphs(const std::string& text, const TDownloadFont& font) {
  const TCodeAllocation printer(font, SampleRom, {});
  const auto [characters, missing] = Decoded(text, [&](char32_t c) { return printer.Has(c); });
  return std::any_of(missing.begin(), missing.end(), [](const TTextDecoder::TMissing& m) {
    return !m.InvalidByte && InRepertoire(m.Value);
  });
}

std::string SampleTextCodes(const std::string& text, const TDownloadFont& font,
                            const TCharacterDots& glyphs) {
  const TCodePage* rom = SampleRom;
  const auto decoded = [&text](const TTextDecoder::TPrintable& printable) {
    return Decoded(text, printable);
  };
  // Glyphs for the text's characters that the font lacks, so that one the
  // ROM has comes back where a download took its code.
  const std::u32string all = decoded([](char32_t) { return true; }).first;
  TGlyphBank bank;
  if (glyphs) {
    const TCodeAllocation fontOnly(font, nullptr, {});
    std::vector<char32_t> wanted;
    for (const char32_t c : all) {
      if (!fontOnly.Has(c) && InRepertoire(c)) wanted.push_back(c);
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    for (const char32_t c : wanted) bank.Add(c, glyphs(c));
  }
  TCodeAllocation codes(font, rom, std::move(bank), all);
  const auto [characters, missing] = decoded([&codes](char32_t c) { return codes.Has(c); });

  // The first control character: C0 and DEL pass as they are, and the C1
  // ones stand among the missing.
  std::size_t at = characters.size();
  char32_t control = 0;
  const auto c0 = std::find_if(characters.begin(), characters.end(),
                               [](char32_t c) { return c < 32 || c == 127; });
  if (c0 != characters.end()) {
    at = static_cast<std::size_t>(c0 - characters.begin());
    control = *c0;
  }
  for (const TTextDecoder::TMissing& m : missing) {
    if (!m.InvalidByte && m.Value >= 0x80 && m.Value <= 0x9F && m.At < at) {
      at = m.At;
      control = m.Value;
    }
  }
  if (at < characters.size()) {
    throw ESampleTextError(FormatText(
        Translate("SendFont",
                  "В тексте для пробы управляющий символ %1: принтер примет его за команду"),
        {CodePointName(control)}));
  }
  if (!missing.empty()) throw ETextError(MissingMessage(missing));
  // Lines the printer does not wrap itself, so that each gets its glyphs before it.
  std::string line;
  const std::u32string_view printed(characters);
  for (std::size_t from = 0; from < printed.size(); from += TPrintedLine::LineLength) {
    if (from > 0) line += "\r\n";
    codes.Pass(printed.substr(from, TPrintedLine::LineLength), line);
  }
  return line;
}

std::string PrinterEntry(const TPrinterList& list, std::size_t index) {
  const std::string& name = list.Printers.at(index);
  return static_cast<int>(index) == list.PrinterIndex
             ? FormatText(Translate("SendFont", "%1 (по умолчанию)"), {name})
             : name;
}
