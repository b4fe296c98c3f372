#include <gtest/gtest.h>

#include "FakeSpooler.h"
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

TEST(RawPrinting, PrinterThatCannotBeOpenedNamesThePrinter) {
  for (const std::string& name : {std::string("lx300 on LPT1:"), std::string(" on LPT1:")}) {
    TFakeSpooler spooler;
    spooler.FailAt = {"Open"};
    const std::string shown = name.substr(0, name.find(" on "));
    try {
      SendRawToPrinter(spooler, name, "doc", "x");
      FAIL() << "no error";
    } catch (const ERAWPrintErrorPrinterName& e) {
      EXPECT_STREQ(e.what(), ("Принтер \"" + shown + "\" недоступен").c_str());
    }
    EXPECT_EQ(spooler.Calls, Calls{"Open"});
  }
}

TEST(RawPrinting, SpoolerFailureEndsWhatWasStartedAndRaisesTheDocumentError) {
  struct Case {
    std::string Fail;
    Calls Expected;
  };
  const std::vector<Case> cases = {
      {"StartDoc", {"Open", "StartDoc", "Close"}},
      {"StartPage", {"Open", "StartDoc", "StartPage", "EndDoc", "Close"}},
      {"Write", AllSteps},
      {"ShortWrite", AllSteps},
      {"EndPage", AllSteps},
      {"EndDoc", AllSteps},
  };
  for (const Case& c : cases) {
    TFakeSpooler spooler;
    spooler.FailAt = {c.Fail};
    spooler.ShortWrite = c.Fail == "ShortWrite";
    try {
      SendRawToPrinter(spooler, "", "Пробная строка", "abc");
      ADD_FAILURE() << c.Fail << ": no error";
    } catch (const ERAWPrintErrorPrinterName&) {
      ADD_FAILURE() << c.Fail << ": printer-name error";
    } catch (const ERAWPrintError& e) {
      EXPECT_STREQ(e.what(), "Ошибка печати документа \"Пробная строка\"") << c.Fail;
    }
    EXPECT_EQ(spooler.Calls, c.Expected) << c.Fail;
  }
}

TEST(RawPrinting, FailingCloseIsNotAnError) {
  TFakeSpooler spooler;
  spooler.FailAt = {"Close"};
  EXPECT_TRUE(SendRawToPrinter(spooler, "", "doc", "x"));
}

}  // namespace
