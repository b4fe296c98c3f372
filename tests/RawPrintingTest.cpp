#include <gtest/gtest.h>

#include "FakeSpooler.h"
#include "LazySpooler.h"
#include "RawPrinting.h"
#include "TempDir.h"

namespace {

using Calls = std::vector<std::string>;
const Calls AllSteps = {"Open", "StartDoc", "StartPage", "Write", "EndPage", "EndDoc", "Close"};

TEST(RawPrinting, SendsTheBytesUnchangedAsOneRawJobToTheCurrentPrinter) {
  TFakeSpooler spooler;
  const std::string data = Bytes({0x1B, 0x40, 0x00, 0xFF, 0x0D, 0x0A});
  EXPECT_TRUE(SendRawToPrinter(spooler, "", "Пробная строка", data));
  EXPECT_EQ(spooler.Calls, AllSteps);
  EXPECT_EQ(spooler.Opened, Calls{"Epson LX-300"});
  ASSERT_EQ(spooler.Jobs.size(), 1u);
  EXPECT_EQ(spooler.Jobs[0].DocName, "Пробная строка");
  EXPECT_EQ(spooler.Jobs[0].Datatype, "RAW");
  EXPECT_EQ(spooler.Jobs[0].Data, data);
}

TEST(RawPrinting, PrinterNameIsCutAtTheFirstOn) {
  struct Case {
    std::string Given, Opened;
  };
  for (const Case& c : {Case{"lx300", "lx300"}, Case{"lx300 on usb:1", "lx300"},
                        Case{"a on b on c", "a"}, Case{"lx300 ON usb", "lx300 ON usb"},
                        Case{"lx300on usb", "lx300on usb"}, Case{" on usb", ""}}) {
    TFakeSpooler spooler;
    EXPECT_TRUE(SendRawToPrinter(spooler, c.Given, "doc", "x")) << c.Given;
    EXPECT_EQ(spooler.Opened, Calls{c.Opened}) << c.Given;
  }
}

TEST(RawPrinting, NoCurrentPrinterReturnsFalseAndOpensNothing) {
  for (TPrinterList list : {TPrinterList{{}, -1}, TPrinterList{{"lx300"}, -1}}) {
    TFakeSpooler spooler;
    spooler.List = list;
    EXPECT_FALSE(SendRawToPrinter(spooler, "", "doc", "x"));
    EXPECT_TRUE(spooler.Calls.empty());
  }
}

TEST(RawPrinting, PrinterThatCannotBeOpenedNamesThePrinterAndTheReason) {
  struct Case {
    std::string Name, Reason, Message;
  };
  for (const Case& c :
       {Case{"lx300 on LPT1:", "", "Принтер \"lx300\" недоступен"},
        Case{" on LPT1:", "", "Принтер \"\" недоступен"},
        Case{"lx300", "The printer or class does not exist.",
             "Принтер \"lx300\" недоступен: The printer or class does not exist."}}) {
    TFakeSpooler spooler;
    spooler.FailAt = {"Open"};
    spooler.Reasons["Open"] = c.Reason;
    try {
      SendRawToPrinter(spooler, c.Name, "doc", "x");
      FAIL() << "no error";
    } catch (const ERAWPrintErrorPrinterName& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
    EXPECT_EQ(spooler.Calls, Calls{"Open"});
  }
}

TEST(RawPrinting, UnreadablePrinterListIsADocumentErrorWithItsReason) {
  TFakeSpooler spooler;
  spooler.FailAt = {"List"};
  spooler.Reasons["List"] = "служба печати не отвечает";
  try {
    SendRawToPrinter(spooler, "", "Пробная строка", "x");
    FAIL() << "no error";
  } catch (const ERAWPrintError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Ошибка печати документа \"Пробная строка\": служба печати не отвечает");
  }
  EXPECT_TRUE(spooler.Calls.empty());
}

TEST(RawPrinting, SpoolerFailureEndsWhatWasStartedAndRaisesTheDocumentErrorWithItsReason) {
  struct Case {
    std::string Fail;
    Calls Expected;
  };
  const std::vector<Case> cases = {
      {"StartDoc", {"Open", "StartDoc", "Close"}},
      {"StartPage", {"Open", "StartDoc", "StartPage", "EndDoc", "Close"}},
      {"Write", AllSteps},
      {"EndPage", AllSteps},
      {"EndDoc", AllSteps},
  };
  for (const Case& c : cases) {
    for (const std::string reason : {"", "Destination \"lx300\" is not accepting jobs."}) {
      TFakeSpooler spooler;
      spooler.FailAt = {c.Fail};
      spooler.Reasons[c.Fail] = reason;
      try {
        SendRawToPrinter(spooler, "", "Пробная строка", "abc");
        ADD_FAILURE() << c.Fail << ": no error";
      } catch (const ERAWPrintErrorPrinterName&) {
        ADD_FAILURE() << c.Fail << ": printer-name error";
      } catch (const ERAWPrintError& e) {
        EXPECT_EQ(std::string(e.what()), "Ошибка печати документа \"Пробная строка\"" +
                                             (reason.empty() ? "" : ": " + reason))
            << c.Fail;
      }
      EXPECT_EQ(spooler.Calls, c.Expected) << c.Fail;
    }
  }
}

TEST(RawPrinting, ShortWriteIsADocumentErrorWithoutReason) {
  TFakeSpooler spooler;
  spooler.ShortWrite = true;
  try {
    SendRawToPrinter(spooler, "", "Пробная строка", "abc");
    FAIL() << "no error";
  } catch (const ERAWPrintError& e) {
    EXPECT_STREQ(e.what(), "Ошибка печати документа \"Пробная строка\"");
  }
  EXPECT_EQ(spooler.Calls, AllSteps);
}

TEST(RawPrinting, TheFirstFailureGivesTheReason) {
  TFakeSpooler spooler;
  spooler.FailAt = {"Write", "EndPage", "EndDoc"};
  spooler.Reasons = {{"Write", "Broken pipe"}, {"EndDoc", "Job cancelled"}};
  try {
    SendRawToPrinter(spooler, "", "doc", "abc");
    FAIL() << "no error";
  } catch (const ERAWPrintError& e) {
    EXPECT_STREQ(e.what(), "Ошибка печати документа \"doc\": Broken pipe");
  }
  EXPECT_EQ(spooler.Calls, AllSteps);
}

TEST(RawPrinting, FailingCloseIsNotAnError) {
  TFakeSpooler spooler;
  spooler.FailAt = {"Close"};
  EXPECT_TRUE(SendRawToPrinter(spooler, "", "doc", "x"));
}

TEST(RawPrinting, APrintingModuleThatCannotBeLoadedIsADocumentErrorWithTheReason) {
  TTempDir dir;
  WriteFileBytes(dir / "text.so", "not a library");
  struct Case {
    std::string Module, Reason;
  };
  const std::string other = std::to_string(CupsModuleVersion() + 1);
  for (const Case& c : {
           Case{dir / "missing.so", "No such file or directory"},
           Case{dir / "text.so", "text.so"},
           Case{"libm.so.6", "путь \"libm.so.6\" не абсолютный"},
           Case{"dotfont-cups.so", "не абсолютный"},
           Case{FAKE_MODULE_BARE, "другой сборки: " FAKE_MODULE_BARE ": undefined symbol: "
                                  "DotfontCupsModuleVersion"},
           Case{FAKE_MODULE_OTHER, "модуль " FAKE_MODULE_OTHER " другой сборки (версия " + other +
                                       ", нужна " + std::to_string(CupsModuleVersion()) + ")"},
           Case{FAKE_MODULE_NULL, "модуль " FAKE_MODULE_NULL " не создал службу печати"},
           Case{FAKE_MODULE_THROWS,
                "модуль " FAKE_MODULE_THROWS " не создал службу печати: no scheduler"},
       }) {
    const std::unique_ptr<TSpooler> spooler = LoadCupsSpooler(c.Module);
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        SendRawToPrinter(*spooler, "", "Пробная строка", "x");
        ADD_FAILURE() << c.Module << ": no error";
      } catch (const ERAWPrintError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("Ошибка печати документа \"Пробная строка\": Не удалось загрузить "
                                "модуль печати: ",
                                0),
                  0u)
            << message;
        EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
      }
    }
  }
}

TEST(RawPrinting, TheModuleIsLookedForOnlyAtFullPathsFixedAtBuildTime) {
  const std::vector<std::string> paths = CupsModulePaths();
  ASSERT_EQ(paths.size(), 2u);
  for (const std::string& path : paths) {
    EXPECT_TRUE(path.starts_with("/")) << path;
    EXPECT_TRUE(path.ends_with("/dotfont-cups.so")) << path;
  }
  EXPECT_TRUE(paths[0].ends_with("/dotfont/dotfont-cups.so")) << "the install's library folder";
}

}  // namespace
