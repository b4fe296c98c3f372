#include "WizardPass.h"

#include <array>
#include <exception>

bool SaveFont(TWizardPages& pages, TSymbolList& symbols, const std::string& fileName,
              const HeaderOptions& options) {
  try {
    WriteDownloadFile(fileName, options, symbols.FirstCode(), symbols.LastCode(), symbols);
  } catch (const std::exception& e) {
    pages.ShowError(e.what());
    return false;
  }
  symbols.MarkSaved();
  return true;
}

bool MayDropChanges(TWizardPages& pages, TSymbolList& symbols, const std::string& fileName,
                    const HeaderOptions& options) {
  if (!symbols.Modified()) return true;
  switch (pages.AskSaveChanges(fileName)) {
    case mrYes:
      return SaveFont(pages, symbols, fileName, options);
    case mrNo:
      return true;
    default:
      return false;
  }
}

void RunWizardPass(TWizardPages& pages, TSymbolList& symbols, const TPassInputs& inputs) {
  const int first = inputs.FirstCode;
  const int last = inputs.LastCode;
  pages.HideSetupPage();
  symbols.Build(first, last);
  int current = first;
  for (;;) {
    TESymbol& symbol = symbols.ForCode(current);
    pages.SetCodeCaption(CodeCaption(symbol.Code));
    pages.SetCurrSymbol(symbol);
    const int result = pages.ShowSymbolPage();
    if (result == mrYes) {
      if (current < last) {
        ++current;
        continue;
      }
      // On failure stay on the last character: the drawings are kept and the user can retry.
      if (!SaveFont(pages, symbols, inputs.FileName, inputs.Options)) continue;
      if (pages.ShowFinalPage() == mrNo) continue;
      break;
    }
    if (result == mrNo) {
      if (current == first) {
        pages.ShowSetupPage();
        return;
      }
      --current;
      continue;
    }
    // Exit, Esc or the close box: the same character again unless the user lets go.
    if (!MayDropChanges(pages, symbols, inputs.FileName, inputs.Options)) continue;
    break;
  }
  pages.CloseSetupPage();
}

std::uint8_t Cp866ToCp1251(std::uint8_t code) {
  if (code >= 0x80 && code <= 0xAF) return static_cast<std::uint8_t>(code + 0x40);
  if (code >= 0xE0 && code <= 0xEF) return static_cast<std::uint8_t>(code + 0x10);
  switch (code) {
    case 0xF0:
      return 0xA8;
    case 0xF1:
      return 0xB8;
    case 0xF2:
      return 0xAA;
    case 0xF3:
      return 0xBA;
    case 0xF4:
      return 0xAF;
    case 0xF5:
      return 0xBF;
    default:
      return code;
  }
}

namespace {

// Unicode code points of CP1251 bytes 0x80..0xFF (0x98 is unassigned).
constexpr std::array<char16_t, 128> Cp1251Upper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

std::string Cp1251ToUtf8(std::uint8_t byte) {
  const char32_t cp = byte < 0x80 ? byte : Cp1251Upper[byte - 0x80];
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace

std::string CodeCaption(int code) {
  const auto byte = static_cast<std::uint8_t>(code);
  return "Код: " + std::to_string(code) + " \r\n\r\nСимвол: " + Cp1251ToUtf8(Cp866ToCp1251(byte)) +
         " \r\n(CP866)";
}
